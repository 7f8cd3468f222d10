/*
 * Turns the game's scattered statics and managers into a single snapshot of the running drive, and
 * into the text cells of the trace. The small helpers at the top replace an absent manager or
 * empty slot with a neutral value, and both view() and the trace columns go through them, so the
 * two agree on position, doors and signals. view() starts from a default DriveView and overwrites
 * what it can read, which means a missing manager shows up as "nothing known" rather than as an
 * error. The autopilot plans from that snapshot, and the recorder uses it to tell when the drive
 * is set up.
 */
#include "app/drive/DriveProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/world/AITrainRunning.h"
#include "game/world/CameraManager.h"
#include "game/world/Lightning.h"
#include "game/world/WeatherManager.h"

#include <cstdio>

namespace velmora::app {

using namespace velmora::game;

namespace {
// The mark, limit and signal distances in view() are all measured from this one position, so they
// can be compared with each other within a frame.
float trainFront() {
    return Game::signalManager ? Game::signalManager->trainPos : 0.0f;
}

// Without a train or its doors this reads -1, the same as closed.
int doorState() {
    TrainManager* tm = Game::trainManager;
    return tm && tm->doorsOpen ? tm->doorsOpen->doorState : -1;
}

// The range tests guard the table lookup. Outside them the mark is 0, so toMark becomes minus the
// train's position: at 1200 m it is -1200, which the autopilot takes as past the mark and adds no
// throttle for.
float currentMark() {
    if (Game::route < 1 || Game::route > 3 || Game::spline < 0 || Game::spline > 1 || Game::stCount < 0 ||
        Game::stCount > 6)
        return 0;
    return Game::stationPos[Game::route][Game::spline][Game::stCount];
}

// The signal being approached, as the HUD's signal card shows it; null when its slot is empty.
const Signal* signalAt(int counter) {
    // view() also asks for signalCounter + 1, which runs off the end at the last signal; the
    // bounds test turns that into null. The pointer is borrowed from the slot and should not be
    // kept.
    SignalManager* sm = Game::signalManager;
    if (!sm || counter < 0 || counter >= static_cast<int>(sm->routeSignal.size())) return nullptr;
    return sm->routeSignal[counter].get();
}
const Signal* currentSignal() {
    return Game::signalManager ? signalAt(Game::signalManager->signalCounter) : nullptr;
}
// The enum's number is passed on unchanged, so its order has to stay 0 green, 1 yellow, 2 red as
// DriveView documents it.
int aspectOf(const Signal* s) {
    return s ? static_cast<int>(s->currentState) : -1;
}

// A storm's flash is lit on the sun (the sun's light the storm found at its start is none).
bool lightningLit() {
    const Lightning* flashes = Game::weatherManager ? Game::weatherManager->lightning() : nullptr;
    return flashes && flashes->isActiveAndEnabled() && flashes->flashLit();
}

// Fixed at four decimals, so 12.5 is written as "12.5000"; snprintf keeps the text within buf.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}
std::string whole(long v) {
    return std::to_string(v);
}
} // namespace

float DriveProbe::throttleCounter() {
    return Game::throttleManager ? Game::throttleManager->accCounter : 0.0f;
}
// The brake's range begins at 1, not 0, so 1 is the released position when no throttle manager
// exists.
float DriveProbe::brakeCounter() {
    return Game::throttleManager ? Game::throttleManager->brakeCounter : 1.0f;
}

// False also while no HUD controller exists. The recorder then falls through to view(), whose
// defaults are neither opening nor running, so that moment is not mistaken for a drive.
bool DriveProbe::loadingShown() {
    InputController* hud = Game::inputController;
    return hud && hud->loadingMenu && hud->loadingMenu->activeInHierarchy();
}

DriveView DriveProbe::view() {
    DriveView v;
    // Until the route scene's hub exists, the statics still hold the last drive.
    if (!Game::scriptObject) return v;
    ThrottleManager* th = Game::throttleManager;
    TrainManager* tm = Game::trainManager;
    v.running = Game::isRunning;
    v.armed = Game::initialized;
    // The opening counts only while the train is still at its first station with the door routine
    // ready; the outcome test keeps a drive that has already ended from looking like one about to
    // begin.
    v.opening = !Game::isRunning && tm && tm->doorOpenInited && Game::stCamCount == Game::startingStation &&
                DriveResult::result == DriveResult::Outcome::none;
    v.stopsMade = Game::stCamCount;
    // Positive ahead of the mark, negative beyond it: with the mark at 850, a front at 800 gives
    // 50 and one at 860 gives -10.
    v.toMark = currentMark() - trainFront();
    v.trainPos = trainFront();
    if (th) {
        v.appliedSpeed = th->appliedSpeed;
        v.accCounter = th->accCounter;
        v.brakeCounter = th->brakeCounter;
    }
    // The setting is inverted: 0 selects advanced braking.
    v.advancedBraking = Game::braking == 0;
    if (SpeedManager* sm = Game::speedManager) {
        v.limitApplied =
            static_cast<float>(SpeedManager::limitAt(Game::route, Game::spline, sm->speedCounter));
        // Keeps the lookup of speedCounter + 1 at 18 or below. In section 18 the next limit stays
        // 0 and its distance 1e9.
        if (sm->speedCounter < 18) {
            // The section ends where the next one's limit begins.
            v.nextLimitApplied =
                static_cast<float>(SpeedManager::limitAt(Game::route, Game::spline, sm->speedCounter + 1));
            v.toNextLimit =
                static_cast<float>(SpeedManager::distanceAt(Game::route, Game::spline, sm->speedCounter)) -
                trainFront();
        }
    }
    if (SpeedManager* sm = Game::speedManager) {
        // distanceAt(k) is where section k ends, so it is paired with the limit of k + 1. From
        // speedCounter 5 this fills eight entries, limits 6 to 13; from 15 just three. The
        // autopilot's limitAhead() lets later entries override earlier ones, so they must stay in
        // travelling order.
        for (int k = sm->speedCounter; k < 18 && v.limitsAheadCount < DriveView::kLimitsAhead; ++k) {
            const float at =
                static_cast<float>(SpeedManager::distanceAt(Game::route, Game::spline, k)) - trainFront();
            v.limitsAhead[v.limitsAheadCount++] = {
                at, static_cast<float>(SpeedManager::limitAt(Game::route, Game::spline, k + 1))};
        }
    }
    if (SignalManager* signals = Game::signalManager) {
        v.signalsApply = !Game::freeRoamActive;
        // Distances from the train's front as it stands now (the manager's own distance is
        // last frame's, and lags a frame behind its counter after a signal is passed).
        if (const Signal* s = signalAt(signals->signalCounter)) {
            v.signalAspect = aspectOf(s);
            v.signalRole = static_cast<int>(s->signalType);
            v.toSignal = s->position - trainFront();
        }
        // After the last signal these fields keep their defaults, and the autopilot's caution
        // rules, which need afterRole 1, do not apply.
        if (const Signal* s = signalAt(signals->signalCounter + 1)) {
            v.afterAspect = aspectOf(s);
            v.afterRole = static_cast<int>(s->signalType);
            v.toAfter = s->position - trainFront();
        }
    }
    if (TimingManager* tm = Game::timingManager) {
        v.timed = Game::isRunning && Game::stCount != Game::startingStation &&
                  Game::stCount <= Game::endingStation && !Game::freeRoamActive;
        // Copied even when no leg is timed; cruiseFor() tests timed before it uses this.
        v.timeLeft = tm->timeLeft;
    }
    v.doorState = doorState();
    // Both flags must be down before the autopilot leaves its door-closing phase.
    v.departureAllowed = !CompletionManager::loadPeople && !CompletionManager::timeSpinFlag;
    // Found once per scene; shown or hidden by activation afterwards.
    static Ref<GameObject> hud;
    if (!hud) hud = GameObject::Find("Camera HUD");
    // While this is false the autopilot leaves the levers alone.
    v.hudShown = hud && hud->activeInHierarchy();
    v.night = Game::weatherManager && Game::weatherManager->timeIndex == 5;
    // activeSelf reads the light's own switch, whether or not a parent object is hidden.
    v.headlightOn =
        Game::cabinManager && Game::cabinManager->headlight && Game::cabinManager->headlight->activeSelf();
    // Running while no longer initialized also counts as finished; after the doors close the
    // autopilot then goes to Done instead of departing.
    v.finished = DriveResult::result != DriveResult::Outcome::none || (Game::isRunning && !Game::initialized);
    return v;
}

const std::vector<DriveProbe::Column>& DriveProbe::traceColumns() {
    // The order here is the column order in the file. The session writes both header and rows by
    // walking this table, so one new entry extends both. Cells are joined with commas and not
    // quoted, so neither a name nor a value may contain one. The lambdas must capture nothing,
    // since read is a plain function pointer.
    static const std::vector<Column> cols = {
        {"frame", [] { return whole(Time::frameCount); }},
        {"t", [] { return num(Time::time); }},
        {"dt", [] { return num(Time::deltaTime); }},
        {"trainPos", [] { return num(trainFront()); }},
        {"appliedSpeed", [] { return num(Game::throttleManager ? Game::throttleManager->appliedSpeed : 0); }},
        {"trainSpeed", [] { return num(Game::throttleManager ? Game::throttleManager->trainSpeed : 0); }},
        {"accCounter", [] { return num(throttleCounter()); }},
        {"brakeCounter", [] { return num(brakeCounter()); }},
        {"speed", [] { return whole(Game::throttleManager ? Game::throttleManager->speed : 0); }},
        {"limit", [] { return whole(Game::throttleManager ? Game::throttleManager->limit : 0); }},
        {"stCount", [] { return whole(Game::stCount); }},
        {"stCamCount", [] { return whole(Game::stCamCount); }},
        {"stationDistance", [] { return num(Game::stationDistance); }},
        {"isRunning", [] { return whole(Game::isRunning ? 1 : 0); }},
        {"initialized", [] { return whole(Game::initialized ? 1 : 0); }},
        {"doorState", [] { return whole(doorState()); }},
        {"signalCounter", [] { return whole(Game::signalManager ? Game::signalManager->signalCounter : 0); }},
        {"signalDistance", [] { return num(Game::signalManager ? Game::signalManager->signalDistance : 0); }},
        {"aspect", [] { return whole(aspectOf(currentSignal())); }},
        {"speedCounter", [] { return whole(Game::speedManager ? Game::speedManager->speedCounter : 0); }},
        {"nextlimit", [] { return whole(Game::speedManager ? Game::speedManager->nextlimit : 0); }},
        {"limitChangeDistance",
         [] { return num(Game::speedManager ? Game::speedManager->limitChangeDistance : 0); }},
        {"message", [] { return whole(MessageSystem::onScreen); }},
        {"timeLeft", [] { return num(Game::timingManager ? Game::timingManager->timeLeft : 0); }},
        {"totalPenalty", [] { return whole(PenaltyManager::totalPenalty); }},
        {"loadPeople", [] { return whole(CompletionManager::loadPeople ? 1 : 0); }},
        {"boarded", [] { return whole(DriveResult::boarded); }},
        {"camCount", [] { return whole(Game::cameraManager ? Game::cameraManager->camCount : 0); }},
        {"inTunnel", [] { return whole(Game::cameraManager && Game::cameraManager->insideTunnel ? 1 : 0); }},
        {"aiTrains", [] { return whole(AITrainRunning::present); }},
        {"lightning", [] { return whole(lightningLit() ? 1 : 0); }},
    };
    return cols;
}

} // namespace velmora::app
