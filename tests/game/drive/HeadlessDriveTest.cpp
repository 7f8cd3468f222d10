// Whole drives in a test route scene, played only through the player's inputs: the throttle
// lever dragged with the pointer through the HUD camera, the doors worked with the O and C keys
// and the cab's door button.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/services/PluginManager.h"
#include "game/world/CameraManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

class HeadlessDriveTest : public gametest::DriveRun {
  protected:
    bool pressDoorButton() { return world->click("DoorB"); }
};

TEST_F(HeadlessDriveTest, AQuickDriveFromTheOpeningToTheEnd) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();

    // Opening: the train waits at its first station in the station view with the doors shut.
    ASSERT_TRUE(Game::cameraManager);
    EXPECT_EQ(Game::cameraManager->camCount, 6);
    EXPECT_FALSE(Game::isRunning);
    EXPECT_EQ(doorState(), -1);
    EXPECT_FALSE(GameObject::Find("loadingMenu")); // route 1 hides the overlay at once
    EXPECT_FALSE(GameObject::Find("Camera HUD"));
    world->step(60);
    EXPECT_FALSE(CompletionManager::loadPeople);

    std::vector<int> states{doorState()};
    auto note = [&] {
        if (states.back() != doorState()) states.push_back(doorState());
    };
    world->pressKey(KeyCode::O);
    note();
    while (doorState() != 1 && world) {
        world->step();
        note();
    }
    EXPECT_TRUE(CompletionManager::loadPeople);
    world->advanceSeconds(3.1);
    world->pressKey(KeyCode::C);
    ASSERT_TRUE(world->stepUntil([&] {
        note();
        return doorState() == -1;
    }));
    EXPECT_EQ(states, (std::vector<int>{-1, 0, 1, 0, -1}));
    EXPECT_FALSE(CompletionManager::loadPeople);
    EXPECT_FALSE(Game::isRunning); // 3 s more before the drive runs
    ASSERT_TRUE(world->stepUntil([] { return Game::isRunning; }, 120));
    EXPECT_TRUE(Game::initialized);
    EXPECT_TRUE(GameObject::Find("Camera HUD"));
    EXPECT_FALSE(GameObject::Find("DoorB"));
    EXPECT_EQ(Game::cameraManager->camCount, 0); // "lastUsedCam" never stored: the cab view
    EXPECT_EQ(Game::cameraManager->mainCamera->gameObject()->transform.parent(),
              &Game::cameraManager->camPos0->transform);

    // First leg: the lever is dragged up, the train runs and stands at station 2.
    throttleTo(60);
    world->step(30);
    EXPECT_NEAR(Game::throttleManager->accCounter, 60, 0.5f);
    EXPECT_GT(Game::throttleManager->appliedSpeed, 1);
    EXPECT_EQ(Game::inputController->accText->text, "60%");
    const float startFront = front();
    ASSERT_TRUE(driveToTarget(80));
    EXPECT_GT(front(), startFront + 2000);
    ASSERT_EQ(DriveResult::stops.size(), 1u);
    EXPECT_EQ(DriveResult::stops[0].station, 2);
    EXPECT_LE(DriveResult::stops[0].distance, 15);
    EXPECT_EQ(Game::stCount, 3);

    // The stop: station view, door button, passengers while the doors are open.
    world->step();
    EXPECT_EQ(Game::cameraManager->camCount, 6);
    ASSERT_TRUE(GameObject::Find("DoorB"));
    EXPECT_FALSE(GameObject::Find("Camera HUD"));
    world->advanceSeconds(1);
    ASSERT_TRUE(pressDoorButton());
    ASSERT_TRUE(waitDoors(1));
    EXPECT_TRUE(CompletionManager::loadPeople);
    world->advanceSeconds(8.1);
    ASSERT_TRUE(pressDoorButton());
    ASSERT_TRUE(waitDoors(-1));
    ASSERT_TRUE(world->stepUntil([] { return GameObject::Find("Camera HUD") != nullptr; }, 120));
    EXPECT_EQ(Game::cameraManager->camCount, 0);
    EXPECT_FALSE(CompletionManager::loadPeople);

    // Last leg and the end of the drive.
    ASSERT_TRUE(driveToTarget(80));
    ASSERT_EQ(DriveResult::stops.size(), 2u);
    EXPECT_EQ(DriveResult::stops[1].station, 3);
    EXPECT_LE(DriveResult::stops[1].distance, 15);
    EXPECT_TRUE(CompletionManager::finalStation);
    EXPECT_FALSE(Game::initialized);
    world->advanceSeconds(6.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Route1"); // "SCENARIO COMPLETED" for 7 s
    world->advanceSeconds(0.7);
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::completed);
    EXPECT_EQ(CompletionManager::successState, 1);
    world->step(); // the menu starts: a finished drive opens it on the debriefing
    EXPECT_EQ(MenuScript::menuState, 7);
    EXPECT_GE(CompletionManager::accuracy[2], 85);
    EXPECT_GE(CompletionManager::accuracy[3], 85);
    EXPECT_NE(MessageSystem::queued.end(),
              std::find(MessageSystem::queued.begin(), MessageSystem::queued.end(), 22));
    GameObject* label = GameObject::Find("debriefResult");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Text>()->text, "DRIVE COMPLETED");
    EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
}

TEST_F(HeadlessDriveTest, APressBesideTheLeverMovesNothing) {
    startQuick(1, 1, 3, 1, 3);
    const Vector2 p = leverPoint("AccCollider");
    ASSERT_GT(p.x, 0);
    const Vector2 beside = p - Vector2(300, 0);
    world->drag(beside, beside + Vector2(0, 150), 3);
    world->drag(beside, p + Vector2(0, 150), 3); // sliding over the lever does not take it
    EXPECT_EQ(Game::throttleManager->accCounter, 0);
    world->drag(p, p + Vector2(0, 100), 3);
    EXPECT_NEAR(Game::throttleManager->accCounter, 40, 0.01f);
    world->drag(p, p + Vector2(0, 50), 3); // a new drag goes on from where the lever stands
    EXPECT_NEAR(Game::throttleManager->accCounter, 60, 0.01f);
}

TEST_F(HeadlessDriveTest, TheBrakeLeverWorksWithAdvancedBraking) {
    PlayerPrefs::SetInt("braking", 0);
    startQuick(1, 1, 3, 1, 3);
    const Vector2 b = leverPoint("brakeCollider");
    ASSERT_GT(b.x, 0);
    world->drag(b, b + Vector2(0, 50), 3);
    EXPECT_NEAR(Game::throttleManager->brakeCounter, 40, 0.01f);
    EXPECT_FLOAT_EQ(GameObject::Find("BrakeShaft")->transform.localEulerAngles().x, 40);
}

TEST_F(HeadlessDriveTest, HittingTheBufferFastFailsTheDrive) {
    startQuick(1, 1, 3, 5, 6);
    // Through the last station at speed and into the buffer stop beyond it.
    throttleTo(100);
    ASSERT_TRUE(world->stepUntil([] { return Game::signalManager->stopTrain; }, 30 * 200));
    EXPECT_GT(Game::throttleManager->appliedSpeed, 20);
    EXPECT_EQ(MessageSystem::queued.back(), 11);
    // "LEVEL FAILED" waits for the message on screen to run out, shows for 3 s, then the end.
    ASSERT_TRUE(world->stepUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 30 * 7));
    EXPECT_EQ(MessageSystem::shown.back(), 11);
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::failed);
}

TEST_F(HeadlessDriveTest, BackingGentlyIntoTheBufferOnlyStopsTheTrain) {
    startQuick(1, 1, 3, 1, 3);
    world->step();
    ASSERT_TRUE(Game::cabinManager->reverseB->interactable);
    world->click("ReverseB");
    EXPECT_EQ(SplineWalker::mDir[2], -1);
    throttleTo(20);
    ASSERT_TRUE(world->stepUntil([] { return Game::signalManager->stopTrain; }, 30 * 60));
    EXPECT_LT(Game::throttleManager->appliedSpeed, 20);
    const float held = Game::trainManager->engineSplineWalker->mDistance;
    world->step(30);
    EXPECT_FLOAT_EQ(Game::trainManager->engineSplineWalker->mDistance, held);
    EXPECT_EQ(Game::throttleManager->accCounter, 0);
    EXPECT_TRUE(Game::isRunning);
    EXPECT_TRUE(std::find(MessageSystem::queued.begin(), MessageSystem::queued.end(), 11) ==
                MessageSystem::queued.end());
    // Forwards again once the train stands: the check lets go.
    ASSERT_TRUE(world->stepUntil([] { return Game::cabinManager->reverseB->interactable; }, 300));
    ASSERT_TRUE(world->click("ReverseB"));
    world->step(2);
    EXPECT_FALSE(Game::signalManager->stopTrain);
}

TEST_F(HeadlessDriveTest, LeavingThroughThePauseMenu) {
    startQuick(2, 2, 1, 1, 2);
    world->pressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(GameObject::Find("PauseMenu"));
    EXPECT_FALSE(GameObject::Find("Camera HUD"));
    world->pressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(GameObject::Find("Camera HUD"));
    EXPECT_FALSE(GameObject::Find("DoorB")); // hidden before the pause, hidden after it
    world->pressKey(KeyCode::Escape);
    ASSERT_TRUE(world->click("ExitB"));
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::left);
    EXPECT_EQ(MenuScript::menuEntry, 0);
}

} // namespace

namespace {

// The same through the authored route and train: the real splines, station marks and model.
TEST_F(HeadlessDriveTest, ADriveOnTheAuthoredRoute) {
    newWorld(1.0 / 30.0, true);
    gametest::chooseQuickDrive(2, 2, 2, 1, 2);
    load();
    ASSERT_TRUE(Game::trainManager && Game::trainManager->trainObject);
    EXPECT_GT(Game::trainManager->totalDoors, 0);
    EXPECT_FALSE(
        Game::trainManager->FirstCar->GetComponentsInChildren<MeshRenderer>().empty()); // the real model
    openingSequence();
    EXPECT_NEAR(front(),
                Game::stationPos[2][0][1] - 204 + TrainManager::bufferDistance[2][0] +
                    Game::trainManager->trainlength + TrainManager::trainArrangement[2][0],
                2);
    ASSERT_TRUE(driveToTarget(80));
    ASSERT_EQ(DriveResult::stops.size(), 1u);
    EXPECT_EQ(DriveResult::stops[0].station, 2);
    EXPECT_LE(DriveResult::stops[0].distance, 15);
    ASSERT_TRUE(world->stepUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 30 * 10));
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::completed);
    EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
}

} // namespace
