/*
 * Holds one process-wide table from operation names to callables, and turns the loosely typed
 * argument and event value into the type a callable wants. Widgets keep names, and invoke looks
 * them up when the event fires, so an operation has to be registered by then; registering a name
 * again replaces the earlier entry.
 */
#include "engine/ui/UIBindings.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>

namespace velmora {

namespace {
template <class T> const T* as(const BindValue& v) {
    return std::get_if<T>(&v);
}

float toFloat(const BindValue& v, float fallback) {
    if (auto* i = as<int>(v)) return float(*i);
    if (auto* f = as<float>(v)) return *f;
    if (auto* b = as<bool>(v)) return *b ? 1.0f : 0.0f;
    return fallback;
}
} // namespace

int BindArgs::intArg(int fallback) const {
    if (auto* i = as<int>(arg)) return *i;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = as<float>(arg)) return int(*f);
    if (auto* b = as<bool>(arg)) return *b ? 1 : 0;
    return fallback;
}
float BindArgs::floatArg(float fallback) const {
    return toFloat(arg, fallback);
}
std::string BindArgs::stringArg(const std::string& fallback) const {
    if (auto* s = as<std::string>(arg)) return *s;
    if (auto* i = as<int>(arg)) return std::to_string(*i);
    return fallback;
}
float BindArgs::floatValue(float fallback) const {
    return toFloat(value, fallback);
}
bool BindArgs::boolValue(bool fallback) const {
    if (auto* b = as<bool>(value)) return *b;
    // Index 0 is the empty monostate. A string value also gets here and yields false, not the
    // fallback.
    if (value.index()) return toFloat(value, 0) != 0;
    return fallback;
}

std::map<std::string, UIBindings::Operation>& UIBindings::table() {
    // Built on first use, so static initialisers in other files can register in any order.
    static std::map<std::string, Operation> t;
    return t;
}

void UIBindings::registerOperation(const std::string& name, Operation op) {
    table()[name] = std::move(op);
}
bool UIBindings::has(const std::string& name) {
    return table().count(name) > 0;
}

const UIBindings::Operation* UIBindings::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> UIBindings::names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : table())
        out.push_back(k);
    return out;
}

bool UIBindings::invoke(const std::string& name, const BindArgs& args) {
    const Operation* op = find(name);
    // An empty std::function would throw when called, so it is reported like an unknown name.
    if (!op || !*op) {
        Log::error("UI binding: no operation named " + name);
        return false;
    }
    (*op)(args);
    return true;
}

void UIBindings::resetStatics() {
    table().clear();
}

void UIBindings::missingTarget(const std::string& cls, const std::string& target) {
    int status = 0;
    char* d = abi::__cxa_demangle(cls.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : cls;
    // The demangled text is malloc'd; freeing null does nothing.
    std::free(d);
    Log::error("UI binding: no active " + name + (target.empty() ? "" : " on \"" + target + "\"") +
               " to call");
}

} // namespace velmora
