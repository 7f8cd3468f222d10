#pragma once
// The catch-all handler of engine callbacks and set-up steps: runs `body`, passes any exception
// to the exception reporter with the component and operation that caught it, and carries on.
#include "engine/core/Component.h"
#include "game/services/PluginManager.h"

#include <exception>
#include <string>

namespace velmora::game {

template <class F> void guard(const Component* where, const char* op, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        PluginManager::handleException((where ? where->typeName() : std::string("?")) + "." + op + ": " +
                                       e.what());
    } catch (...) {
        PluginManager::handleException((where ? where->typeName() : std::string("?")) + "." + op +
                                       ": unknown exception");
    }
}

} // namespace velmora::game
