#pragma once
// The game's catch-all handler for engine callbacks and set-up steps: runs `body`, passes any
// exception to the exception reporter with the component and operation that caught it, and
// carries on.
#include "engine/core/Guard.h"
#include "game/services/PluginManager.h"

namespace velmora::game {

template <class F> void guard(const Component* where, const char* op, F&& body) {
    guardedWith(std::forward<F>(body), [&](const std::string& what) {
        PluginManager::handleException(whereText(where, op) + ": " + what);
    });
}

} // namespace velmora::game
