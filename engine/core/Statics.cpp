#include "engine/core/Statics.h"

namespace velmora {
namespace {

struct Entry {
    StaticsKind kind;
    const char* owner;
    Statics::Reset reset;
};

// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

} // namespace

bool Statics::registerReset(StaticsKind kind, const char* owner, Reset reset) {
    entries().push_back({kind, owner, reset});
    return true;
}

void Statics::reset(StaticsKind kind) {
    for (const Entry& e : entries())
        if (e.kind == kind) e.reset();
}

void Statics::resetAll() {
    for (const Entry& e : entries())
        e.reset();
}

std::vector<std::string> Statics::owners(StaticsKind kind) {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        if (e.kind == kind) out.emplace_back(e.owner);
    return out;
}

} // namespace velmora
