/*
 * Keeps one static record of a drive and turns it into JSON. Game calls begin and then noteSetup
 * while it starts; after that noteRunning, noteBoarded and recordStop add to the record, and
 * finish fixes the outcome. toJson also reads the live statics of PenaltyManager, MessageSystem
 * and CompletionManager, so those must still hold this drive's values when it is called.
 */
#include "game/drive/DriveResult.h"

#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"

#include <cstdio>
#include <sstream>

namespace velmora::game {

// The reset comes first because it also clears gameType and freeRoam, which are then taken from
// the menu.
void DriveResult::begin() {
    resetStatics();
    gameType = MenuScript::gameType;
    freeRoam = MenuScript::gameType == 2 && MenuScript::roamCount == 1;
}

// Needs Game's stationInit and splineInit to have run. The stations are the turned numbers: a
// drive chosen from 5 to 2 is recorded as 2 to 5.
void DriveResult::noteSetup() {
    route = Game::route;
    train = Game::train;
    tier = Game::tier;
    scenario = Game::scenario;
    startingStation = Game::startingStation;
    endingStation = Game::endingStation;
}

void DriveResult::recordStop(const Stop& s) {
    stops.push_back(s);
}

void DriveResult::finish(Outcome o) {
    if (result == Outcome::none) result = o;
}

const char* DriveResult::outcomeName(Outcome o) {
    switch (o) {
    case Outcome::completed:
        return "completed";
    case Outcome::failed:
        return "failed";
    case Outcome::crashed:
        return "crashed";
    case Outcome::left:
        return "left";
    case Outcome::none:
        break;
    }
    return "none";
}

std::string DriveResult::toJson() {
    std::ostringstream o;
    o << "{\"mode\":\""
      << (gameType == 1   ? "career"
          : gameType == 2 ? (freeRoam ? "free roam" : "quick")
                          : "none")
      << "\",\"route\":" << route << ",\"train\":" << train;
    // Both numbers count from 0 here, while Game's error text for a bad scenario adds 1 to each.
    if (gameType == 1) o << ",\"tier\":" << tier << ",\"scenario\":" << scenario;
    o << ",\"from\":" << startingStation << ",\"to\":" << endingStation << ",\"result\":\""
      << outcomeName(result) << "\",\"stops\":[";
    for (size_t i = 0; i < stops.size(); ++i) {
        char dist[32];
        // Fixed notation keeps two decimals, so 0.004 is written as 0.00; the stream alone would
        // use an exponent for very small values.
        std::snprintf(dist, sizeof dist, "%.2f", static_cast<double>(stops[i].distance));
        o << (i ? "," : "") << "{\"station\":" << stops[i].station << ",\"distance\":" << dist
          << ",\"accuracy\":" << stops[i].accuracy << ",\"timeliness\":" << stops[i].timeliness
          << ",\"timeLeft\":" << stops[i].timeLeft << ",\"boarded\":" << stops[i].boarded
          << ",\"accuracyGrade\":" << stops[i].accuracyGrade
          << ",\"timelinessGrade\":" << stops[i].timelinessGrade << "}";
    }
    o << "],\"penalties\":{\"speed\":" << PenaltyManager::speedP << ",\"signal\":" << PenaltyManager::signalP
      << ",\"station\":" << PenaltyManager::stationP << ",\"emergencyBrake\":" << PenaltyManager::brakeP
      << ",\"total\":" << PenaltyManager::totalPenalty << "},\"messages\":[";
    for (size_t i = 0; i < MessageSystem::shown.size(); ++i)
        o << (i ? "," : "") << MessageSystem::shown[i];
    o << "],\"successState\":" << CompletionManager::successState << "}";
    return o.str();
}

// Emptying samples also makes the next noteRunning take its first-frame branch again.
void DriveResult::resetStatics() {
    gameType = 0;
    freeRoam = false;
    route = train = tier = scenario = startingStation = endingStation = 0;
    result = Outcome::none;
    stops.clear();
    boarded = 0;
    samples.clear();
    stationMarks.clear();
    signalMarks.clear();
    kmph = true;
    firstSampleAt_ = 0;
}

void DriveResult::noteRunning(double now, float position, int speed, int limit) {
    if (samples.empty()) {
        firstSampleAt_ = now;
        kmph = Game::unit != 0;
        for (int st = Game::startingStation; st <= Game::endingStation; ++st)
            if (Game::stationSlot(st) == st && st > 0)
                stationMarks.push_back({st, Game::markOf(Game::route, Game::spline, st)});
        if (SignalManager* signals = Game::signalManager)
            for (const Ref<Signal>& s : signals->routeSignal)
                if (s) signalMarks.push_back({static_cast<int>(s->signalType), s->position});
    }
    // Game time is summed in floating point: a second that is due lands within a hair of it.
    const double due = firstSampleAt_ + static_cast<double>(samples.size());
    // Sample n is due n seconds after the first, not one second after the previous, so late frames
    // add no drift: with a start at 10 and three samples, the next is due at 13. After a long
    // frame the following frames each add one until the count has caught up.
    if (!samples.empty() && now < due - 1e-6) return;
    samples.push_back({static_cast<float>(now - firstSampleAt_), position, speed, limit});
}

// Figures that board before the first recorded stop, as in the opening, count only in the drive's
// total.
void DriveResult::noteBoarded() {
    ++boarded;
    if (!stops.empty()) ++stops.back().boarded;
}

} // namespace velmora::game
