/*
 * Keeps one account, one score table and one set of counters in statics, whichever instance is
 * used. Exceptions come from guard() and, once connectEngineReporter has run, from the engine, and
 * both ways end in handleException. PrimaryInit starts SignIn, and scores and screens do nothing
 * until that has set signedIn. The screens end as text in MessageToast.
 */
#include "game/services/PluginManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace velmora::game {

void PluginManager::handleException(const std::string& s) {
    ++exceptionCount;
    Log::error("exception: " + s);
    // Only the first report lowers the flag, so later ones are counted and logged but don't
    // overwrite firstException.
    if (exceptionFlag) {
        exceptionFlag = false;
        firstException = s;
    }
}

void PluginManager::showMessage(const std::string& /*title*/, const std::string& message) {
    MessageToast(message);
}

void PluginManager::MessageToast(const std::string& messageValue) {
    shownMessages.push_back(messageValue);
    Log::info("message dialog: " + messageValue);
}

void PluginManager::connectEngineReporter() {
    Engine::exceptionReporter = [](const std::string& what, const std::string& where) {
        handleException(where + ": " + what);
    };
}

void PluginManager::Awake() {
    connectEngineReporter();
}

// ------------------------------------------------------------------ sign-in

Routine PluginManager::PrimaryInit(bool isConnect) {
    if (initFlag) {
        initFlag = false;
        if (!isConnect) co_return;
        co_await seconds(2);
        if (!isSignedIn()) StartCoroutine(SignIn());
        co_return;
    }
    // Later calls go by the static isconnect, not by the parameter, and clear it so that one
    // switching-on starts one sign-in.
    if (isconnect) {
        isconnect = false;
        if (!isSignedIn()) StartCoroutine(SignIn());
    }
}

// The check follows the one-frame wait, so if two of these routines overlap, the second finds
// signedIn set and signIns goes up once.
Routine PluginManager::SignIn() {
    co_await nextFrame();
    // The account is the device's own: signing in needs no network.
    if (isSignedIn()) co_return;
    signedIn = true;
    ++signIns;
    Log::info("game services: signed in");
}

void PluginManager::disconnect() {
    signedIn = false;
    Log::info("game services: signed out");
}

void PluginManager::clearAccount() {
    signedIn = false;
    Log::info("game services: access revoked");
}

// ------------------------------------------------------------------ scores and screens

void PluginManager::submitScore(const std::string& board, int value) {
    if (!isSignedIn()) {
        Log::info("score for " + board + " not submitted: signed out");
        return;
    }
    submitted.push_back({board, value});
    // try_emplace leaves an existing entry alone, and the next line raises it only for a higher
    // value. Scores of 300 and then 250 give two entries in submitted and a best of 300.
    auto [it, fresh] = best.try_emplace(board, value);
    if (!fresh && it->second < value) it->second = value;
    Log::info("score submitted: " + board + " " + std::to_string(value));
}

void PluginManager::showLeaderboard(const std::string& /*id*/) {
    if (isSignedIn()) showLeaderboards();
}

void PluginManager::showLeaderboards() {
    if (!isSignedIn()) return;
    ++leaderboardScreens;
    std::string text = "LEADERBOARDS";
    if (best.empty()) text += "\nNo scores yet.";
    for (const auto& [board, value] : best)
        text += "\n" + board + ": " + std::to_string(value);
    MessageToast(text);
}

void PluginManager::showAchievements() {
    if (!isSignedIn()) return;
    ++achievementScreens;
    MessageToast("ACHIEVEMENTS\nNo achievements yet.");
}

void PluginManager::resetStatics() {
    exceptionFlag = true;
    exceptionCount = 0;
    firstException.clear();
    shownMessages.clear();
    isconnect = false;
    initFlag = true;
    signedIn = false;
    signIns = 0;
    submitted.clear();
    best.clear();
    leaderboardScreens = achievementScreens = 0;
}

} // namespace velmora::game
