#include "tests/game/DriveRun.h"

#include "authoring/drive/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/control/CabinManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/services/PluginManager.h"
#include "tests/game/DriveTestScene.h"

namespace velmora::gametest {

using namespace velmora::game;

void DriveRun::SetUp() {
    PrefsTest::SetUp();
    PluginManager::resetStatics();
    newWorld(1.0 / 30.0);
    LevelManagement::firstRunStep();
}

void DriveRun::newWorld(double frameSeconds) {
    world.reset();
    world = std::make_unique<HeadlessWorld>(frameSeconds);
    installUISystem();
    registerTestTrains();
    for (int r = 1; r <= 3; ++r)
        registerTestRoute(r);
    authoring::registerMainMenuScene();
}

void DriveRun::TearDown() {
    world.reset();
    PluginManager::resetStatics();
    PrefsTest::TearDown();
}

void DriveRun::load() {
    world->loadScene("Route" + std::to_string(MenuScript::loadedScene));
    world->stepUntil(
        [] {
            return Game::trainManager && Game::trainManager->doorsOpen && Game::cabinManager &&
                   Game::cabinManager->doorB && Game::cabinManager->doorB->interactable;
        },
        300);
    world->step(2); // the HUD's own set-up finishes a frame later
}

int DriveRun::doorState() const {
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
    Game::trainManager->engineSplineWalker->mDistance =
        metres - TrainManager::trainArrangement[Game::train][0];
    world->step();
}

float DriveRun::front() const {
    return Game::signalManager->trainPos;
}

float DriveRun::mark(int station) const {
    return Game::stationPos[Game::route][Game::spline][station];
}

} // namespace velmora::gametest
