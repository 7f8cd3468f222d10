#pragma once
// The operations that layout files may bind widgets to, by name ("MenuScript.homeScreenFunc").
// A layout names the operation and an optional argument; the event adds its own value (a
// slider's or scroll bar's value, a toggle's state). Components register their operations once
// (at start-up, or in a static initialiser of the file that owns them):
//
//   UIBindings::method<MenuScript>("MenuScript.homeScreenFunc", &MenuScript::homeScreenFunc);
//   UIBindings::registerOperation("InputController.pauseCall", [](const BindArgs&) { ... });
//
// A method binding calls the component on the layout's "target" object when one is named, else
// the first active component of its class in the scene.
#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

using BindValue = std::variant<std::monostate, int, float, bool, std::string>;

struct BindArgs {
    BindValue arg;      // the layout's "arg"
    BindValue value;    // the event's value: float for sliders and scroll bars, bool for toggles
    std::string target; // the layout's "target" object name, "" none
    GameObject* sender = nullptr;

    int intArg(int fallback = 0) const;
    float floatArg(float fallback = 0) const;
    std::string stringArg(const std::string& fallback = "") const;
    float floatValue(float fallback = 0) const;
    bool boolValue(bool fallback = false) const;
};

class UIBindings {
  public:
    using Operation = std::function<void(const BindArgs&)>;

    static void registerOperation(const std::string& name, Operation op);
    static bool has(const std::string& name);
    static const Operation* find(const std::string& name);
    static std::vector<std::string> names();
    // Calls an operation; false (and a logged error) when it is not registered.
    static bool invoke(const std::string& name, const BindArgs& args);
    static void resetStatics();

    // A component method bound by name. The method may take nothing, or the argument or the
    // event value as int, float, bool or string: what it takes is read from the BindArgs
    // (the event's value first when there is one, else the layout's argument).
    template <class C> static void method(const std::string& name, void (C::*m)()) {
        registerOperation(name, [m](const BindArgs& a) { call<C>(a, [&](C& c) { (c.*m)(); }); });
    }
    template <class C> static void method(const std::string& name, void (C::*m)(int)) {
        registerOperation(name, [m](const BindArgs& a) {
            call<C>(a, [&](C& c) { (c.*m)(a.value.index() ? int(a.floatValue()) : a.intArg()); });
        });
    }
    template <class C> static void method(const std::string& name, void (C::*m)(float)) {
        registerOperation(name, [m](const BindArgs& a) {
            call<C>(a, [&](C& c) { (c.*m)(a.value.index() ? a.floatValue() : a.floatArg()); });
        });
    }
    template <class C> static void method(const std::string& name, void (C::*m)(bool)) {
        registerOperation(name, [m](const BindArgs& a) {
            call<C>(a, [&](C& c) { (c.*m)(a.value.index() ? a.boolValue() : a.intArg() != 0); });
        });
    }
    template <class C> static void method(const std::string& name, void (C::*m)(const std::string&)) {
        registerOperation(name, [m](const BindArgs& a) { call<C>(a, [&](C& c) { (c.*m)(a.stringArg()); }); });
    }

  private:
    static std::map<std::string, Operation>& table();
    static void missingTarget(const std::string& cls, const std::string& target);
    template <class C, class F> static void call(const BindArgs& a, F&& f) {
        C* c = nullptr;
        if (!a.target.empty()) {
            if (GameObject* go = GameObject::Find(a.target)) c = go->GetComponent<C>();
        } else {
            c = GameObject::FindObjectOfType<C>();
        }
        if (c)
            f(*c);
        else
            missingTarget(typeid(C).name(), a.target);
    }
};

} // namespace velmora
