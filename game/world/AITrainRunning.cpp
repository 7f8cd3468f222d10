/*
 * Drives one AI train from stop to stop until it is removed. Each frame Update first checks for
 * removal, then for meeting the player, and then runs the states: selecting finds a stop, running
 * cruises, slowing brakes, and stopped waits for waitAtStation to return to selecting. The
 * resulting speed goes into the train's slot of the speed table shared through DummyTrainWalker.
 * Removal on routes 1 and 2 also asks AITrainManager for the next train.
 */
#include "game/world/AITrainRunning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/DoorsOpen.h"
#include "game/world/AITrainManager.h"
#include "game/world/DummySoundManager.h"
#include "game/world/DummyTrainWalker.h"

#include <algorithm>
#include <string>

namespace velmora::game {
namespace {

// Stops of route 3's AI splines, metres along each, in running order.
struct StopList {
    int count;
    float at[3];
};
// Indexed by AI spline number. Entries must rise, since nextStop3 takes the first one far enough
// ahead; a count of 0 means the line has no stops.
constexpr StopList kRoute3Stops[8] = {
    {2, {2257, 4866}},      {0, {}}, {1, {881}}, {2, {800, 3904}},
    {3, {715, 3381, 5435}}, {0, {}}, {1, {770}}, {1, {3332}},
};

} // namespace

// Speed steps by distance left: at 130 m the target is 18, at 100 m it is 12. On an exact limit
// such as 120, from 200 m up, and at or past the stop, the current target stays.
float AITrainRunning::brakingTarget(float d, float current) {
    if (d > 160 && d < 200) return 24;
    if (d > 120 && d < 160) return 18;
    if (d > 80 && d < 120) return 12;
    if (d > 40 && d < 80) return 6;
    if (d > 0 && d < 40) return 0;
    return current;
}

float AITrainRunning::adjusted(float speed, float target, float dt) {
    // 0.3 a frame at the game's 30 frames a second, whatever the frame rate.
    const float step = kStep * dt * 30;
    // max and min stop the change at the target, so the speed doesn't swing around it. At 60
    // frames a second a step is half of kStep.
    if (speed > target) speed = std::max(target, speed - step);
    if (speed < target) speed = std::min(target, speed + step);
    return speed;
}

float AITrainRunning::nextStop3(int spline, float at) {
    if (spline >= 0 && spline < 8)
        for (int i = 0; i < kRoute3Stops[spline].count; ++i)
            if (at + kBrakeFrom < kRoute3Stops[spline].at[i]) return kRoute3Stops[spline].at[i];
    return -1;
}

float AITrainRunning::noStop(float previous, float lineLength) {
    // Past the end of its line: with no station left the train runs on to the end and goes,
    // instead of standing with open doors out on the line.
    return std::max(previous + 1000, lineLength + 1000);
}

void AITrainRunning::OnDestroy() {
    present = std::max(0, present - 1);
    DummyTrainWalker::freeSlot(speedSlot);
    // Slot 0 stands for none: setSpeed ignores it, so a late call can't change the speed of a
    // train that takes the freed slot.
    speedSlot = 0;
}

float AITrainRunning::speed() const {
    return DummyTrainWalker::slotSpeed(speedSlot);
}

void AITrainRunning::setSpeed(float s) const {
    if (speedSlot > 0 && speedSlot < DummyTrainWalker::kSlots) DummyTrainWalker::Speed[speedSlot] = s;
}

void AITrainRunning::findNextStop() {
    const float at = firstCar->mDistance;
    const float line = firstCar->Spline ? firstCar->Spline->Length() : 0;
    if (Game::route == 1 || Game::route == 2) {
        const int dir = std::clamp(splineNumber, 0, 1);
        float found = -1;
        for (int k = 0; k <= 6 && found < 0; ++k) {
            const float mark = Game::stationPos[Game::route][dir][k];
            // The target lies 40 m beyond the mark, and brakingTarget gives 0 within the last 40
            // m. For a mark at 3000 the target is 3040, and the final braking begins once the
            // front walker passes 3000.
            if (mark > at + kBrakeFrom) found = mark + 40;
        }
        stoppingDistance = found >= 0 ? found : noStop(stoppingDistance, line);
    } else {
        const float next = nextStop3(splineNumber, at);
        stoppingDistance = next >= 0 ? next : noStop(stoppingDistance, line);
    }
}

bool AITrainRunning::removeIfDone() {
    const float at = firstCar->mDistance;
    const float front = AITrainManager::playerFront();
    const int r = std::clamp(Game::route, 0, 3), d = std::clamp(Game::spline, 0, 1);
    const bool doubleTrack = Game::route == 1 || Game::route == 2;
    // The AI line runs the opposite way, so splineLength - at turns its distance into one on the
    // player's line. On route 1, direction 0, at 5000 becomes 7836.7, and the train goes once the
    // player's front is more than kPassedBy beyond that.
    const bool behind = doubleTrack && front - (AITrainManager::splineLength[r][d] - at) > kPassedBy;
    // A train at the end of its line goes too: standing there it would hold back the next one.
    const bool atEnd = firstCar->Spline && at >= firstCar->Spline->Length() - kEndMargin;
    if (!behind && !atEnd) return false;
    if (doubleTrack) AITrainManager::waitFlag = true;
    // Stops Update at once, even if the object outlives this call.
    initialized = false;
    Destroy(gameObject());
    return true;
}

void AITrainRunning::meet() {
    TrainManager* tm = Game::trainManager;
    GameObject* player = tm ? tm->FirstCar.get() : nullptr;
    GameObject* lead = firstCar->gameObject();
    if (!player || !lead) return;
    const Vector3 gap = lead->transform.position() - player->transform.position();
    const float distance = glm::length(gap);
    if (hornFlag && distance < kMeetDistance) {
        // Spent on the first approach whether or not the horn sounds, so the draw is made once for
        // each train.
        hornFlag = false;
        if (Random::Range(0, 2) == 0 && sound) sound->soundHorn();
    }
    // Passed: its front goes from ahead of the player's front to behind it, close beside.
    const float ahead = glm::dot(gap, player->transform.forward());
    // Needs a value from an earlier frame to see the sign change. The distance limit rules out a
    // change of sign while the trains are far apart, and counted_ keeps a train from counting
    // twice.
    if (aheadKnown_ && !counted_ && ahead_ > 0 && ahead <= 0 && distance < 2 * kMeetDistance) {
        counted_ = true;
        ++passedPlayer;
    }
    ahead_ = ahead;
    aheadKnown_ = true;
}

void AITrainRunning::Update() {
    if (!initialized || !firstCar) return;
    try {
        if (removeIfDone()) return;
        meet();
        const float at = firstCar->mDistance;
        float s = speed();
        switch (state) {
        case AITrainState::selecting:
            intermediateSpeed = kCruise;
            findNextStop();
            state = AITrainState::running;
            break;
        case AITrainState::running:
            if (stoppingDistance - at < kBrakeFrom) state = AITrainState::slowing;
            s = adjusted(s, intermediateSpeed, Time::deltaTime);
            break;
        case AITrainState::slowing: {
            const float d = stoppingDistance - at;
            intermediateSpeed = brakingTarget(d, intermediateSpeed);
            // Half a unit counts as standing. The stop is tested before the overrun, so a train
            // that halts slightly past its target still opens its doors.
            if (s <= 0.5f) {
                s = 0;
                state = AITrainState::stopped;
                StartCoroutine(waitAtStation());
            } else if (d <= 0) {
                // Ran past its stop: on to the next one rather than creeping on for ever.
                state = AITrainState::selecting;
            }
            s = adjusted(s, intermediateSpeed, Time::deltaTime);
            break;
        }
        case AITrainState::stopped:
            break;
        }
        // The slowing case may just have stepped the speed up from 0 towards a target that is
        // still above it; this holds the train still while its doors are open.
        if (state == AITrainState::stopped) s = 0;
        setSpeed(s);
        if (sound) sound->trainSpeed = s;
    } catch (...) {
        // A failing frame is dropped; the train carries on next frame.
    }
}

Routine AITrainRunning::waitAtStation() {
    state = AITrainState::stopped;
    Log::info("AI train " + std::to_string(trainNumber) + " stands at its station on AI line " +
              std::to_string(splineNumber) + ", " + std::to_string(int(stoppingDistance)) +
              " m along its line at " + std::to_string(int(Time::time)) + " s");
    if (doors) doors->openDoors();
    co_await seconds(kDoorsOpen);
    if (doors) doors->closeDoors();
    co_await seconds(kAfterClosing);
    // Only now may Update look for another stop; until then the stopped state keeps the speed at 0
    // through both waits.
    state = AITrainState::selecting;
}

} // namespace velmora::game
