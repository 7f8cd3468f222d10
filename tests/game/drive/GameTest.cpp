#include "game/drive/Game.h"

#include "authoring/trains/TrainFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/services/PluginManager.h"
#include "game/world/CalculateFrameRate.h"
#include "game/world/CameraManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using namespace velmora::game;

namespace {

class HubTest : public gametest::DriveRun {};

// A stop counts from just past 0 to exactly 15 m either side of the mark, standing: an applied
// speed below 0.01.
TEST_F(HubTest, TheStopWindowIsFifteenMetres) {
    struct Case {
        float distance; // |mark - train front|
        bool counts;
        float speed = 0;
    };
    const Case cases[] = {{15, true},         {15.01f, false},   {0.5f, true},       {0.001f, true},
                          {0, false},         {14.99f, true},    {5, true, 0.0099f}, {5, false, 0.01f},
                          {5, false, 0.011f}, {5, false, 0.03f}, {5, false, 0.05f},  {15, false, 0.01f}};
    startQuick(1, 1, 3, 1, 4);
    Game* hub = Game::scriptObject->GetComponent<Game>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " at " << c.speed);
        const int before = Game::stCount;
        const size_t stops = DriveResult::stops.size();
        Game::stationDistance = c.distance;
        Game::limitDistance = 400;
        Game::throttleManager->appliedSpeed = c.speed;
        hub->forward();
        EXPECT_EQ(Game::stCount, c.counts ? before + 1 : before);
        ASSERT_EQ(DriveResult::stops.size(), c.counts ? stops + 1 : stops);
        if (c.counts) {
            EXPECT_EQ(DriveResult::stops.back().station, before);
            EXPECT_FLOAT_EQ(DriveResult::stops.back().distance, c.distance);
            EXPECT_EQ(CompletionManager::accuracy[before], 100 - static_cast<int>(c.distance));
            Game::stCount = before; // look at the same mark again
        }
    }
}

TEST_F(HubTest, AStopBeforeOrBeyondTheMarkCounts) {
    for (float offset : {-10.0f, 10.0f}) {
        SCOPED_TRACE(testing::Message() << "front at mark " << offset);
        startQuick(1, 1, 3, 1, 3);
        placeFront(mark(2) + offset);
        EXPECT_EQ(Game::stCount, 3);
        EXPECT_EQ(Game::stCamCount, 2);
        ASSERT_EQ(DriveResult::stops.size(), 1u);
        EXPECT_NEAR(DriveResult::stops[0].distance, 10, 1e-2);
        EXPECT_FLOAT_EQ(GameObject::Find("Stopper")->GetComponent<SplineWalker>()->mDistance, mark(3));
        TearDown();
        SetUp();
    }
}

TEST_F(HubTest, AMovingTrainDoesNotStop) {
    startQuick(1, 1, 3, 1, 3);
    Game::throttleManager->accCounter = 2; // creeping at 1 m/s towards the target
    Game::throttleManager->appliedSpeed = 1;
    placeFront(mark(2) - 5);
    world->step(3);
    EXPECT_EQ(Game::stCount, 2);
}

// The colour changes only from the other one: below 15 m a yellow read-out turns green, at 15 m
// or more a green one turns yellow, so at exactly 15 m it is yellow whichever way it came.
TEST_F(HubTest, TheReadOutTurnsGreenOnlyBelowFifteenMetres) {
    startQuick(1, 1, 3, 1, 3);
    Text* readout = Game::inputController->distanceText;
    const Game& hub = *Game::scriptObject->GetComponent<Game>();
    Game::initialized = false; // the train stands still and no stop counts while we look
    struct Row {
        float distance;
        bool green;
        const char* text;
    };
    const Row rows[] = {
        {15.5f, false, "15"}, {15, false, "15"},     {14.99f, true, "14"}, {15, false, "15"},
        {14.5f, true, "14"},  {15.01f, false, "15"}, {14.99f, true, "14"}, {20, false, "20"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.distance << " m");
        placeFrontExactly(mark(2) - r.distance);
        EXPECT_EQ(readout->color, r.green ? hub.green : hub.yellow);
        EXPECT_EQ(readout->text, r.text);
    }
}

TEST_F(HubTest, TheDistanceLabelBlinksOnlyAfterLeavingTheWindowOnce) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    openingSequence();
    GameObject* label = Game::inputController->distanceLabelPack;
    Game* hub = Game::scriptObject->GetComponent<Game>();
    // The latch starts set: a target already 15-300 m away does not blink.
    hub->blinkFlag = true;
    placeFront(mark(2) - 200);
    for (int i = 0; i < 40; ++i) {
        world->step();
        ASSERT_TRUE(label->activeSelf());
    }
    placeFront(mark(2) - 400);
    EXPECT_FALSE(hub->blinkFlag);
    placeFront(mark(2) - 200);
    EXPECT_TRUE(hub->blinkFlag);
    EXPECT_FALSE(label->activeSelf()); // hidden for 0.4 s
    world->advanceSeconds(0.45);
    EXPECT_TRUE(label->activeSelf()); // shown for 0.5 s
    world->advanceSeconds(0.5);
    EXPECT_FALSE(label->activeSelf()); // and again
    placeFront(mark(2) - 400);         // out of the window: the blinking ends shown
    world->advanceSeconds(1.0);
    EXPECT_TRUE(label->activeSelf());
}

TEST_F(HubTest, RunningFarPastTheMarkFailsTheDrive) {
    startQuick(1, 1, 3, 1, 3);
    Game::throttleManager->appliedSpeed = 5;
    Game::throttleManager->accCounter = 10;
    placeFront(mark(2) + 299);
    EXPECT_TRUE(Game::isRunning);
    placeFront(mark(2) + 300.5f);
    EXPECT_FALSE(Game::isRunning);
    EXPECT_EQ(MessageSystem::queued.back(), 11);
    world->advanceSeconds(3.2); // "LEVEL FAILED" is shown, then the drive ends
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::failed);
    world->step(); // the menu starts: a finished drive opens it on the debriefing
    EXPECT_EQ(MenuScript::menuState, 7);
    EXPECT_EQ(CompletionManager::successState, 0);
}

TEST_F(HubTest, FreeRoamSkipsAStationPassedWithoutStopping) {
    startQuick(1, 1, 3, 1, 6, true);
    EXPECT_TRUE(Game::freeRoamActive);
    EXPECT_EQ(Game::endingStation, 6);
    // The HUD for roaming: an exit button, no distance or limit read-outs, no signal panel; the
    // next limit stays in view.
    InputController& hud = *Game::inputController;
    EXPECT_TRUE(GameObject::Find("freeRoamExit"));
    EXPECT_EQ(hud.distanceText->gameObject()->transform.localScale(), Vector3(0));
    EXPECT_EQ(hud.currentLimitText->gameObject()->transform.localScale(), Vector3(0));
    EXPECT_EQ(hud.limitDistanceText->gameObject()->transform.localScale(), Vector3(0));
    EXPECT_EQ(hud.distanceLabelPack->transform.localScale(), Vector3(0));
    EXPECT_EQ(hud.limitLabelPack->transform.localScale(), Vector3(1));
    EXPECT_TRUE(hud.limitLabelPack->activeInHierarchy());
    EXPECT_EQ(hud.nextLimitText->gameObject()->transform.localScale(), Vector3(1));
    EXPECT_TRUE(hud.nextLimitText->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud.nextLimitText->text, std::to_string(Game::speedManager->nextlimit));
    EXPECT_FALSE(GameObject::Find("SignalDisp"));
    Game::throttleManager->appliedSpeed = 5;
    Game::throttleManager->accCounter = 10;
    placeFront(mark(2) + 301);
    EXPECT_TRUE(Game::isRunning);
    EXPECT_EQ(Game::stCount, 3);
    EXPECT_EQ(Game::stCamCount, 2);
    EXPECT_FLOAT_EQ(GameObject::Find("Stopper")->GetComponent<SplineWalker>()->mDistance, mark(3));
    // At station 6 nothing more happens, and the drive never fails.
    Game::stCount = 6;
    placeFront(mark(6) + 350);
    EXPECT_EQ(Game::stCount, 6);
    EXPECT_TRUE(Game::isRunning);
}

TEST_F(HubTest, AfterTheLastStopNoOvershootIsDetected) {
    startQuick(1, 1, 3, 1, 2);
    placeFront(mark(2) - 3);
    EXPECT_TRUE(CompletionManager::finalStation);
    EXPECT_FALSE(Game::initialized);
    Game::throttleManager->appliedSpeed = 5;
    placeFront(mark(2) + 500);
    EXPECT_TRUE(Game::isRunning);
    world->advanceSeconds(7.2);
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::completed);
}

// ---------------------------------------------------------------- start sequence

TEST_F(HubTest, AQuickDriveAgainstTheNumberingRunsOnDirectionOne) {
    gametest::chooseQuickDrive(1, 2, 3, 5, 2);
    load();
    EXPECT_EQ(Game::spline, 1);
    EXPECT_EQ(Game::startingStation, 2);
    EXPECT_EQ(Game::endingStation, 5);
    EXPECT_EQ(Game::origSS, 5);
    EXPECT_EQ(Game::origES, 2);
    EXPECT_EQ(Game::totalStation, 3);
    EXPECT_EQ(Game::stCount, 3);
    EXPECT_EQ(Game::stCamCount, 2);
    EXPECT_FLOAT_EQ(Game::trainManager->engineSplineWalker->mDistance, Game::stationPos[1][1][2]);
}

TEST_F(HubTest, CareerScenariosTakeTheirConditionsFromTheTables) {
    struct Case {
        int tier, scenario;
        int spline, from, to, train;
    };
    // Trains 1 and 2 are built in; the others come from bundles, which these drives lack.
    const Case cases[] = {{0, 1, 1, 5, 6, 2}, {0, 4, 1, 4, 6, 2}, {0, 9, 0, 3, 6, 1}, {2, 14, 1, 1, 6, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " scenario " << c.scenario);
        gametest::chooseCareerDrive(c.tier, c.scenario);
        world->loadScene("Route" + std::to_string(MenuScript::loadedScene));
        world->step(8);
        EXPECT_EQ(Game::route, c.tier + 1);
        EXPECT_EQ(Game::spline, c.spline);
        EXPECT_EQ(Game::startingStation, c.from);
        EXPECT_EQ(Game::endingStation, c.to);
        EXPECT_EQ(Game::train, c.train);
        TearDown();
        SetUp();
    }
}

// The train table has a template for the train of every career scenario, so each drive gets
// through its start sequence to the opening; trains 3-11 come from the built-in stand-ins of
// their bundles.
TEST_F(HubTest, EveryCareerScenarioReachesTheOpening) {
    for (int tier = 0; tier < 3; ++tier)
        for (int scenario = 0; scenario < 15; ++scenario) {
            SCOPED_TRACE(testing::Message() << "career " << tier + 1 << ":" << scenario + 1);
            authoring::registerBuiltInBundleTrains();
            gametest::chooseCareerDrive(tier, scenario);
            load();
            EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
            EXPECT_EQ(Game::train, LevelManagement::train[tier][scenario]);
            EXPECT_TRUE(Game::trainManager->trainObject);
            EXPECT_GT(Game::trainManager->totalDoors, 0);
            EXPECT_EQ(doorState(), -1);
            EXPECT_FALSE(Game::isRunning); // the opening waits for the doors
            TearDown();
            SetUp();
        }
}

TEST_F(HubTest, ATrainWithoutATemplateNeverStartsTheDrive) {
    gametest::chooseCareerDrive(2, 14); // train 11: no bundle stored and no built-in stand-in
    world->loadScene("Route3");
    world->step(30);
    EXPECT_GE(PluginManager::exceptionCount, 1);
    EXPECT_NE(PluginManager::firstException.find("train 11"), std::string::npos)
        << PluginManager::firstException;
    EXPECT_FALSE(Game::trainManager->trainObject);
    world->step(300);
    EXPECT_FALSE(Game::isRunning); // the opening never begins
    EXPECT_NE(Game::cameraManager->camCount, 6);
}

// A choice the tables do not hold is refused before any table is read with it.
TEST_F(HubTest, ANonexistentTrainOrCareerScenarioNeverStartsTheDrive) {
    struct Case {
        bool career;
        int a, b; // quick: train; career: tier and scenario (from 0)
        const char* reason;
    };
    const Case cases[] = {{false, 13, 0, "no train model 13"},
                          {false, 0, 0, "no train model 0"},
                          {true, 3, 0, "no career scenario 4:1"},
                          {true, 0, 15, "no career scenario 1:16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.career) {
            gametest::chooseCareerDrive(0, 0);
            LevelManagement::tier = c.a;
            LevelManagement::scenario = c.b;
        } else {
            gametest::chooseQuickDrive(1, c.a, 3, 1, 3);
        }
        world->loadScene("Route1");
        world->step(30);
        EXPECT_NE(PluginManager::firstException.find(c.reason), std::string::npos)
            << PluginManager::firstException;
        EXPECT_FALSE(Game::trainManager->trainObject);
        TearDown();
        SetUp();
    }
}

// Station numbers outside 0-6 read the empty station 0; the drive says so once as it starts.
TEST_F(HubTest, AStationOffTheRouteReadsStationZeroAndIsLogged) {
    Log::startCapture();
    gametest::chooseQuickDrive(1, 1, 3, 1, 9);
    load();
    EXPECT_EQ(Game::endingStation, 9);
    EXPECT_EQ(Game::markOf(1, 0, 9), 0);
    EXPECT_EQ(Game::markOf(1, 0, -1), 0);
    const auto lines = Log::captured();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("is not on the route") != std::string::npos; }),
              1);
    Log::stopCapture();

    Log::startCapture();
    TearDown();
    SetUp();
    gametest::chooseQuickDrive(1, 1, 3, 1, 6);
    load();
    EXPECT_FALSE(Log::contains("is not on the route"));
    EXPECT_FALSE(Log::contains("first section"));
    Log::stopCapture();

    // Free roam may start and end at the last station: no section table starts there.
    Log::startCapture();
    TearDown();
    SetUp();
    gametest::chooseQuickDrive(1, 1, 3, 6, 6, true);
    load();
    EXPECT_TRUE(Log::contains("starting at station 6 takes station 5's first section"));
    EXPECT_EQ(Game::speedManager->speedCounter, SpeedManager::speedCounterInit[1][Game::spline][5]);
    Log::stopCapture();
}

TEST_F(HubTest, OptionsComeFromTheStoredPreferences) {
    PlayerPrefs::SetInt("unit", 0);
    PlayerPrefs::SetInt("braking", 0);
    gametest::chooseQuickDrive(2, 1, 3, 1, 2);
    load();
    EXPECT_EQ(Game::unit, 0);
    EXPECT_EQ(Game::braking, 0);
    EXPECT_EQ(Game::hint, 1);
    EXPECT_EQ(GameObject::Find("Camera HUD"), nullptr); // hidden during the opening
    openingSequence();
    EXPECT_EQ(GameObject::Find("unit1")->GetComponent<Text>()->text, "MPH");
    EXPECT_NE(GameObject::Find("Brake"), nullptr); // advanced braking shows the brake lever
    EXPECT_EQ(Application::targetFrameRate, 30);
}

} // namespace

namespace {

// ---------------------------------------------------------------- frame-rate check

TEST_F(HubTest, ASlowDeviceGetsReducedDetailOnce) {
    struct Case {
        int route;
        double frameSeconds;
        bool reduced;
    };
    const Case cases[] = {
        {2, 1.0 / 20, true}, {1, 1.0 / 20, true}, {1, 1.0 / 30, false}, {1, 1.0 / 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "route " << c.route << " at " << 1 / c.frameSeconds << " frames/s");
        newWorld(c.frameSeconds);
        startQuick(c.route, 1, 3, 1, 3);
        const float far = Game::cameraManager->mainCamera->farClipPlane;
        world->advanceSeconds(20.5);
        EXPECT_EQ(PlayerPrefs::GetInt("graphics"), c.reduced ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("graphicDefault"), c.reduced ? 1 : 0);
        EXPECT_EQ(PluginManager::shownMessages.size(), c.reduced ? 1u : 0u);
        // Route 1 draws less far at once; elsewhere the running scene keeps its detail.
        EXPECT_FLOAT_EQ(Game::cameraManager->mainCamera->farClipPlane, c.reduced && c.route == 1 ? 300 : far);
        world->step(2);
        EXPECT_EQ(Game::scriptObject->GetComponent<CalculateFrameRate>() == nullptr, c.reduced);
        TearDown();
        SetUp();
    }
    // Once reduced, the next drive does not measure again.
    PlayerPrefs::SetInt("graphicDefault", 1);
    newWorld(1.0 / 10);
    startQuick(1, 1, 3, 1, 3);
    EXPECT_EQ(Game::scriptObject->GetComponent<CalculateFrameRate>(), nullptr);
    EXPECT_FLOAT_EQ(Game::cameraManager->mainCamera->farClipPlane, 600);
}

// ---------------------------------------------------------------- cameras

TEST_F(HubTest, TheCameraButtonWalksTheViewsAndTheChaseViewFollows) {
    PlayerPrefs::SetInt("angleisOn1", 0); // the close chase view is not ticked
    startQuick(1, 1, 3, 1, 3);
    CameraManager& cams = *Game::cameraManager;
    ASSERT_EQ(cams.camCount, 0);
    ASSERT_TRUE(world->click("CamB"));
    EXPECT_EQ(cams.camCount, 2); // 1 skipped
    EXPECT_EQ(PlayerPrefs::GetInt("lastUsedCam"), 2);
    Transform& cam = cams.mainCamera->gameObject()->transform;
    EXPECT_EQ(cam.parent(), nullptr);
    Game::throttleManager->appliedSpeed = 20;
    Game::throttleManager->accCounter = 40;
    const float before = cam.position().z;
    world->advanceSeconds(2);
    EXPECT_NEAR(cam.position().z - before, 40, 1.5f);                                  // along with the train
    EXPECT_LT(cam.position().z, Game::trainManager->FirstCar->transform.position().z); // behind it
    for (int view : {3, 4, 5, -1, 0}) {
        cams.camSwitch();
        EXPECT_EQ(cams.camCount, view);
    }
    EXPECT_EQ(cam.parent(), &cams.camPos0->transform);
    for (int n = 0; n <= 6; ++n)
        PlayerPrefs::SetInt("angleisOn" + std::to_string(n), 0);
    cams.camSwitch(); // nothing ticked: the cycle stops instead of searching for ever
}

} // namespace
