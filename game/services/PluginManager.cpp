/*
 * Funnels exception reports from guarded game code and, once Awake has installed the hook, from
 * the engine into one handler, which logs and counts them and keeps the first text until the
 * session reset.
 */
#include "game/services/PluginManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace velmora::game {

void PluginManager::handleException(const std::string& s) {
    ++exceptionCount;
    Log::error("exception: " + s);
    if (exceptionFlag) {
        exceptionFlag = false;
        firstException = s;
    }
}

void PluginManager::showMessage(const std::string& /*title*/, const std::string& message) {
    shownMessages.push_back(message);
    Log::info("message dialog: " + message);
}

void PluginManager::connectEngineReporter() {
    Engine::exceptionReporter = [](const std::string& what, const std::string& where) {
        handleException(where + ": " + what);
    };
}

void PluginManager::Awake() {
    connectEngineReporter();
}

void PluginManager::resetStatics() {
    // Re-arms the flag, so that the next report is again stored as the first.
    exceptionFlag = true;
    exceptionCount = 0;
    firstException.clear();
    shownMessages.clear();
}

} // namespace velmora::game
