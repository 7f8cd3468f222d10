/*
 * Takes a train through a headless world with a player's inputs, key presses and lever drags, and
 * reads the outcome from the static members of Game. The world comes first, then the choice of a
 * drive, its scene and the doors; the helpers that place or drive the train follow pointers to
 * managers that the loaded scene brings. Positions are those of the last frame, so the placing
 * helpers step once after moving the train.
 */
#include "tests/game/DriveRun.h"

#include "authoring/routes/RouteScenes.h"
#include "authoring/sound/SoundBank.h"
#include "authoring/trains/TrainFactory.h"
#include "authoring/ui/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/control/ThrottleModel.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/services/PluginManager.h"
#include "tests/game/DriveTestScene.h"

#include <cmath>

namespace velmora::gametest {

using namespace velmora::game;

void DriveRun::SetUp() {
    PrefsTest::SetUp();
    newWorld(1.0 / 30.0);
    LevelManagement::firstRunStep();
    // An installation past its help drives: these drives watch the ordinary messages. The help in
    // a first drive has its own test.
    prefs::helpCounter.setInt(10);
}

void DriveRun::newWorld(double frameSeconds, bool realRoutes) {
    // The old world is destroyed before the next is constructed; the assignment alone would have
    // both alive for a moment.
    world.reset();
    world = std::make_unique<HeadlessWorld>(frameSeconds);
    installUISystem();
    if (realRoutes) {
        authoring::registerBuiltInSounds();
        authoring::registerBuiltInTrains();
        authoring::registerRouteScenes();
    } else {
        registerTestSounds();
        registerTestTrains();
        for (int r = 1; r <= 3; ++r)
            registerTestRoute(r);
    }
    authoring::registerMainMenuScene();
}

void DriveRun::TearDown() {
    world.reset();
    PrefsTest::TearDown();
}

void DriveRun::load() {
    world->loadScene("Route" + std::to_string(MenuScript::loadedScene));
    // The managers appear while frames pass, so each pointer is tested before it is followed.
    world->stepUntil(
        [] {
            return Game::trainManager && Game::trainManager->doorsOpen && Game::cabinManager &&
                   Game::cabinManager->doorB && Game::cabinManager->doorB->interactable;
        },
        300);
    world->step(2); // the HUD's own set-up finishes a frame later
}

int DriveRun::doorState() const {
    // -99 matches neither state waited for here, 1 and -1, so without a train waitDoors just keeps
    // stepping.
    return Game::trainManager && Game::trainManager->doorsOpen ? Game::trainManager->doorsOpen->doorState
                                                               : -99;
}

bool DriveRun::waitDoors(int state) {
    return world->stepUntil([&] { return doorState() == state; }, 600);
}

void DriveRun::openingSequence() {
    world->pressKey(KeyCode::O);
    ASSERT_TRUE(waitDoors(1));
    world->advanceSeconds(3.1);
    world->pressKey(KeyCode::C);
    ASSERT_TRUE(waitDoors(-1));
    ASSERT_TRUE(world->stepUntil([] { return Game::isRunning && Game::initialized; }, 200));
}

void DriveRun::startQuick(int route, int train, int cars, int from, int to, bool roam) {
    chooseQuickDrive(route, train, cars, from, to, roam);
    load();
    openingSequence();
}

void DriveRun::placeFront(float metres) {
    // The front is the walker's distance plus the chosen train's offset: with an offset of 10, a
    // front at 500 needs a distance of 490.
    Game::trainManager->engineSplineWalker->mDistance =
        metres - TrainManager::trainArrangement[Game::train][0];
    world->step();
}

void DriveRun::placeFrontExactly(float metres) {
    SplineWalker& w = *Game::trainManager->engineSplineWalker;
    const float c0 = TrainManager::trainArrangement[Game::train][0];
    w.mDistance = metres - c0;
    // Subtracting and adding back in float can miss metres by a rounding step, so the distance
    // moves one representable value at a time towards it, at most 16 times.
    for (int i = 0; i < 16 && c0 + w.mDistance != metres; ++i)
        w.mDistance = std::nextafter(w.mDistance, c0 + w.mDistance < metres ? 1e9f : -1e9f);
    ASSERT_EQ(c0 + w.mDistance, metres);
    world->step();
    ASSERT_EQ(front(), metres);
}

float DriveRun::front() const {
    return Game::signalManager->trainPos;
}

float DriveRun::mark(int station) const {
    return Game::stationPos[Game::route][Game::spline][station];
}

Vector2 DriveRun::leverPoint(const char* collider) {
    GameObject* g = GameObject::Find(collider);
    auto* box = g ? g->GetComponent<BoxCollider>() : nullptr;
    if (!box || !Game::inputController || !Game::inputController->CameraHUD) return {-1, -1};
    Vector3 s =
        Game::inputController->CameraHUD->WorldToScreenPoint(g->transform.TransformPoint(box->center));
    return {s.x, s.y};
}

void DriveRun::throttleTo(float counter) {
    ThrottleManager& t = *Game::throttleManager;
    const Vector2 p = leverPoint("AccCollider");
    // Turns a change of the counter into a drag length: from 10 to 60 at a factor of 0.5 it is 100
    // up, and a lower target drags down.
    world->drag(p, p + Vector2(0, (counter - t.accCounter) / t.model.accFactor), 2);
}

float DriveRun::brakingDistance(float v) {
    const float dt = static_cast<float>(1.0 / 30.0);
    const ThrottleModel law;
    ThrottleModel::State s;
    s.appliedSpeed = v;
    float d = 0;
    // Runs the throttle law from v and sums the speed after each step times dt. The roll below
    // 0.01 is left out, so a v of 0.005 gives 0.
    while (s.appliedSpeed >= 0.01f) {
        s = law.step(s, false, dt);
        d += std::max(s.appliedSpeed, 0.0f) * dt;
    }
    return d;
}

bool DriveRun::driveToTarget(float cruise, double limit) {
    const float dt = static_cast<float>(world->frameSeconds());
    // Held for the whole drive, so the mark aimed at stays the same if stCount moves on.
    const int target = Game::stCount;
    const int stopsBefore = Game::stCamCount;
    throttleTo(cruise);
    const double until = Time::time + limit;
    while (Game::stCamCount == stopsBefore && Time::time < until) {
        const float toGo = mark(target) - front();
        const float v = Game::throttleManager->appliedSpeed;
        const float acc = Game::throttleManager->accCounter;
        // Leaves room for four more frames at v, the roll and 4 m: at v = 15, 1/30 s a frame and
        // 50 m of braking, the throttle closes 2 + 50 + 4 = 56 m before the mark.
        if (acc > 0 && toGo <= v * 4 * dt + brakingDistance(v) + 4)
            throttleTo(0); // the drag itself takes a few frames
        else if (acc == 0 && v == 0 && toGo > 12)
            throttleTo(4); // stopped short: creep closer
        else
            world->step();
    }
    return Game::stCamCount != stopsBefore;
}

} // namespace velmora::gametest
