/*
 * Checks the drive's HUD at two levels: static helpers against tables of inputs and results, then
 * the live HUD in a loaded drive. The drive tests write preferences and the choice of drive first,
 * load it, then set speeds, levers, keys or pointer positions directly and read back texts,
 * colours and flags, mostly after a step. Time scale, listener volume and screen size are static
 * state shared between tests, so what a test changes has to be put back. The stop aid is checked
 * against the train itself: the throttle model predicts a resting place and the drive's own frames
 * must arrive there.
 */
#include "game/control/InputController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/AutoHide.h"
#include "game/control/CabinManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/services/AnalyticsService.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using namespace velmora::game;

namespace {

TEST(HudCameraTest, SizeByScreenAspect) {
    struct Case {
        float aspect, size;
    };
    // The nominal shapes, not in order of aspect. 16:9 is 1.7778, just under the 1.78 threshold,
    // so it gets 3 and not the 2.8 of the wider screens.
    const Case cases[] = {{4.0f / 3, 4}, {1.25f, 4.3f},  {1.5f, 3.55f},     {1.6f, 3.33f},
                          {1.7f, 3.15f}, {16.0f / 9, 3}, {18.0f / 9, 2.8f}, {1.78f, 2.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InputController::hudSizeFor(c.aspect), c.size) << c.aspect;
}

// Each threshold belongs to the size above it.
TEST(HudCameraTest, EachThresholdStartsTheNextSize) {
    struct Case {
        float aspect, size;
    };
    // Pairs 0.0001 apart straddle the thresholds: 1.2599 still gives 4.3 while 1.26 gives 4, so
    // the comparison has to include the threshold in the wider range. Above 1.78 the size stays at
    // 2.8, however wide the screen.
    const Case cases[] = {{1.2599f, 4.3f},  {1.26f, 4},     {1.3399f, 4},     {1.34f, 3.55f},
                          {1.5099f, 3.55f}, {1.51f, 3.33f}, {1.6099f, 3.33f}, {1.61f, 3.15f},
                          {1.7099f, 3.15f}, {1.71f, 3},     {1.7799f, 3},     {1.78f, 2.8f},
                          {21.0f / 9, 2.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InputController::hudSizeFor(c.aspect), c.size) << c.aspect;
}

TEST(StopAidWords, ShortPastOnTheMarkAndNotStopping) {
    struct Case {
        bool rests;
        float metres;
        const char* words;
    };
    // Negative metres are short of the mark, positive ones past it. The distance is rounded before
    // the words are chosen: 0.49 becomes 0 and reads as on the mark, 0.5 becomes 1, and 999.6
    // becomes 1000, which no longer fits and shows as 999+. An exact 999 is still printed plainly.
    // When the train does not come to rest, the metres are ignored.
    const Case cases[] = {
        {true, -12.4f, "REST 12 M SHORT"},  {true, 3, "REST 3 M PAST"},
        {true, 0.49f, "REST ON MARK"},      {true, -0.49f, "REST ON MARK"},
        {true, 0.5f, "REST 1 M PAST"},      {true, -999, "REST 999 M SHORT"},
        {true, 999.6f, "REST 999+ M PAST"}, {true, -5000, "REST 999+ M SHORT"},
        {false, 0, "NOT STOPPING"},         {false, -40, "NOT STOPPING"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputController::stopAidWords(c.rests, c.metres), c.words) << c.metres;
}

class HudDriveTest : public gametest::DriveRun {
  protected:
    // Runs even when an ASSERT ends a test early, for instance during a pause with the listener at
    // 0 or with an odd screen size set; without it the next test would start from those values.
    void TearDown() override {
        Screen::resetStatics();
        AudioListener::volume = 1;
        DriveRun::TearDown();
    }
    static bool shown(const char* name) { return GameObject::Find(name) != nullptr; }
    static Text* text(const char* name) { return GameObject::Find(name)->GetComponent<Text>(); }
};

TEST_F(HudDriveTest, SetUpFillsTheReadOutsAndHidesWhatWaitsForTheDrive) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    // Only loads the drive and does not play the opening sequence, so the parts checked below are
    // still in their waiting state.
    load();
    InputController& hud = *Game::inputController;
    ASSERT_TRUE(hud.initialized);
    EXPECT_EQ(hud.accText->text, "0%");
    EXPECT_EQ(hud.nextLimitText->text, "0");
    EXPECT_EQ(hud.signalText->text, "0");
    // The leg timer has taken "timeText" over by now.
    EXPECT_EQ(hud.adTimeText->text, "0");
    EXPECT_EQ(hud.limitDistanceText->text, "0");
    for (Text* t : {hud.adTimeText.get(), hud.limitDistanceText.get()})
        EXPECT_FALSE(t->gameObject()->activeSelf()) << t->gameObject()->name;
    EXPECT_FALSE(hud.buttonRegion->activeSelf());
    EXPECT_FALSE(hud.CameraHUD->gameObject()->activeSelf());
    EXPECT_FALSE(hud.PauseMenu->activeSelf());
    EXPECT_FALSE(hud.TextMenu->activeSelf());
    EXPECT_FALSE(hud.freeRoamExit->activeSelf());
    for (Text* t : {hud.currentLimitText.get(), hud.distanceText.get(), hud.limitDistanceText.get()})
        EXPECT_EQ(t->gameObject()->transform.localScale(), Vector3(1, 1, 1));
    // The side bar's auto-hide was found and set up, off with the option.
    ASSERT_TRUE(hud.autoHide);
    EXPECT_FALSE(hud.autoHide->enabled());
    EXPECT_EQ(hud.autoHide->sidebarcount, 1);
    EXPECT_FALSE(hud.stopAidText->gameObject()->activeSelf());
}

TEST_F(HudDriveTest, EscapeBeforeTheHudIsSetUpDoesNothing) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    // One step after the bare scene load the controller exists but has not been set up, which is
    // the moment the key press has to hit. The full load afterwards shows that the early press
    // left no pause behind.
    world->loadScene("Route1");
    world->step();
    ASSERT_TRUE(Game::inputController);
    ASSERT_FALSE(Game::inputController->initialized);
    world->pressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume, 1);
    load();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Game::inputController->PauseMenu->activeSelf());
}

// Pause hides the six parts and brings back only those that were showing; the listener is
// silent in between and comes back at the master volume.
TEST_F(HudDriveTest, PauseRemembersWhatWasShowing) {
    // The preference counts in tenths of full volume: 7 has to come back as 0.7 after the pause.
    prefs::masterV.setInt(7);
    startQuick(1, 1, 3, 1, 3);
    InputController& hud = *Game::inputController;
    GameObject* door = Game::cabinManager->doorB->gameObject();
    GameObject* reverse = Game::cabinManager->reverseB->gameObject();
    GameObject* parts[] = {
        hud.CameraHUD->gameObject(), hud.TextMenu.get(), hud.freeRoamExit.get(), door, reverse,
        hud.buttonRegion.get()};
    // Matches the order of the parts array, index by index. The mix is needed: a resume that
    // simply switched all six on would wrongly show the free-roam exit and the door button.
    const bool before[] = {true, true, false, false, true, true};
    for (size_t i = 0; i < std::size(parts); ++i)
        ASSERT_EQ(parts[i]->activeSelf(), before[i]) << parts[i]->name;
    world->pressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale, 0);
    for (GameObject* g : parts)
        EXPECT_FALSE(g->activeSelf()) << g->name;
    EXPECT_TRUE(hud.PauseMenu->activeSelf());
    EXPECT_EQ(AudioListener::volume, 0);
    EXPECT_TRUE(hud.gm && hud.tm && !hud.fr && !hud.db && hud.rb && hud.br);
    world->pressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale, 1);
    for (size_t i = 0; i < std::size(parts); ++i)
        EXPECT_EQ(parts[i]->activeSelf(), before[i]) << parts[i]->name;
    EXPECT_FALSE(hud.PauseMenu->activeSelf());
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.7f);
    // Any other time scale: nothing.
    Time::timeScale = 0.5f;
    // At half speed the drive is neither running normally nor paused, so the call must neither
    // open the menu nor hide the HUD.
    hud.pauseCall();
    EXPECT_FALSE(hud.PauseMenu->activeSelf());
    EXPECT_TRUE(hud.CameraHUD->gameObject()->activeSelf());
    Time::timeScale = 1;
}

TEST_F(HudDriveTest, LeavingByThePlayerIsAnAnalyticsEventOfTheModeAndRestoresTheSound) {
    struct Case {
        int gameType, k;
        const char* heading; // nullptr: no event
    };
    // The event depends on k being 1, and its heading on the game type. With -1 or 0 the player
    // still leaves, and time and sound are restored all the same, but nothing is logged.
    const Case cases[] = {{2, 1, "Quick ModeExit"}, {1, 1, "CareerExit"}, {2, -1, nullptr}, {2, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameType) + " " + std::to_string(c.k));
        prefs::masterV.setInt(4);
        if (c.gameType == 1)
            gametest::chooseCareerDrive(0, 0);
        else
            gametest::chooseQuickDrive(1, 1, 3, 1, 3);
        // A new drive is loaded for each case, because the one before ended in the main menu.
        load();
        openingSequence();
        world->pressKey(KeyCode::Escape);
        ASSERT_EQ(AudioListener::volume, 0);
        // Cleared after the opening and the pause, so that the count of one below covers the exit
        // call alone.
        AnalyticsService::events.clear();
        Game::inputController->exitToMenu(c.k);
        EXPECT_TRUE(GameObject::Find("loadingMenu"));
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_FLOAT_EQ(AudioListener::volume, 0.4f);
        if (c.heading) {
            ASSERT_EQ(AnalyticsService::events.size(), 1u);
            EXPECT_EQ(AnalyticsService::events[0].type, "Game_Status");
            EXPECT_EQ(AnalyticsService::events[0].heading, c.heading);
            EXPECT_EQ(AnalyticsService::events[0].value, "Game End");
        } else {
            EXPECT_TRUE(AnalyticsService::events.empty());
        }
        // The loading menu is there as soon as the call returns, but the scene change itself needs
        // frames to take effect.
        world->step(2);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    }
}

// Over the limit the amber speed turns red, and back; a speed of any other colour is left alone.
TEST_F(HudDriveTest, TheSpeedTurnsRedOnlyFromAmberAndBackOnlyFromRed) {
    startQuick(1, 1, 3, 1, 3);
    ThrottleManager& t = *Game::throttleManager;
    Text* speed = text("trainSpeedText");
    // The lever is set to twice the speed because a lever of 20 holds the train at 10: for 50 it
    // stands at 100, so the speed does not sag during the step. The counter and its old copy are
    // kept equal.
    auto drive = [&](float v) {
        t.appliedSpeed = v;
        t.accCounter = t.oldAccCounter = 2 * v;
        world->step();
    };
    ASSERT_EQ(speed->color, InputController::amber());
    drive(50);
    // Guards the colour check: if 50 were within the limit here, the text would rightly stay amber
    // and the test would say nothing about red.
    ASSERT_GT(t.speed, t.limit);
    EXPECT_EQ(speed->text, std::to_string(t.speed));
    EXPECT_EQ(speed->color, InputController::red());
    drive(0);
    EXPECT_EQ(speed->color, InputController::amber());
    // White is neither of the two colours the HUD swaps between, so it must survive a frame over
    // the limit.
    const Color white = Color::bytes(255, 255, 255, 255);
    speed->color = white;
    drive(50);
    EXPECT_EQ(speed->color, white);
    // At the limit exactly it is amber again.
    speed->color = InputController::red();
    drive(0);
    t.limit = t.speed;
    EXPECT_EQ(speed->color, InputController::amber());
}

// The border band is measured in whole pixels: a fifth of 1283 is 256, an eighth of 723 is 90.
TEST_F(HudDriveTest, TheBorderBandIsInWholePixelsAndOnlyWrittenWhileHeld) {
    startQuick(1, 1, 3, 1, 3);
    Screen::width = 1283;
    Screen::height = 723;
    struct Case {
        Vector2 at;
        bool out;
    };
    // The right edge is 1283 - 256 = 1027 and still counts as inside, while 1027.5 is out. On the
    // left the edge is a tenth, 128 in whole pixels, so 127.9 is out. Vertically the edges are 90
    // and 723 - 90 = 633, again inside themselves.
    const Case cases[] = {
        {{1027, 360}, false},    {{1027.5f, 360}, true}, {{128.3f, 360}, false}, {{127.9f, 360}, true},
        {{600, 90}, false},      {{600, 89.9f}, true},   {{600, 633}, false},    {{600, 633.5f}, true},
        {{1026.6f, 360}, false}, // 1283 - 1283 / 5 with a fraction would be 1026.4
        {{600, 90.2f}, false},   // 723 / 8 with a fraction would be 90.375
    };
    for (const Case& c : cases) {
        world->pointerDown(c.at);
        world->step();
        EXPECT_EQ(InputController::isOutPos, c.out) << c.at.x << ", " << c.at.y;
        world->pointerUp(c.at);
        world->step();
        // Released, it keeps its value wherever the pointer goes.
        world->pointerMove(c.out ? Vector2(600, 360) : Vector2(5, 5));
        // The pointer was moved to the opposite zone, the middle after an outside press and the
        // corner after an inside one, so a flag still being written after release would flip here.
        world->step();
        EXPECT_EQ(InputController::isOutPos, c.out) << c.at.x << ", " << c.at.y;
    }
}

} // namespace

namespace {

// Where the throttle model says the levers bring the train to rest is where the drive's own
// frames bring it: from a table of speeds and lever positions, rest included, in both braking
// modes, within one frame's run at the speed it started from.
TEST_F(HudDriveTest, TheRestPointIsWhereTheDriveComesToRest) {
    struct Case {
        bool advanced;
        float v, acc, brake;
        bool emergency;
        bool rests;
    };
    const Case cases[] = {
        {false, 0, 0, 1, false, true},      // at rest already
        {false, 0.005f, 0, 1, false, true}, // below the hub's standstill
        {false, 5, 0, 1, false, true},      {false, 20, 0, 1, false, true},
        {false, 20, 0.05f, 1, false, true}, // a lever a hair open sheds to rest all the same
        {false, 20, 20, 1, false, false},   // the lever holds it at 10
        {false, 0, 10, 1, false, false},    // and takes it away from rest
        {false, 25, 40, 1, true, true},     // an emergency stop
        {true, 0, 0, 1, false, true},       {true, 15, 0, 1, false, true},
        {true, 15, 40, 60, false, true},    {true, 30, 0, 100, false, true},
        {true, 20, 80, 1, false, false},
    };
    // The braking mode is a preference set before the drive starts, so each mode gets a drive of
    // its own and skips the rows of the other.
    for (bool advanced : {false, true}) {
        // The preference runs opposite to the flag: 0 is advanced braking, 1 is the simple kind.
        prefs::braking.setInt(advanced ? 0 : 1);
        prefs::stopAid.setInt(1);
        startQuick(1, 1, 3, 1, 3);
        ThrottleManager& t = *Game::throttleManager;
        InputController& hud = *Game::inputController;
        ASSERT_TRUE(hud.stopAid);
        ASSERT_TRUE(hud.stopAidText->gameObject()->activeSelf());
        // The model has to advance by the same frame length as the world, or its frame count and
        // distance would not match the drive's.
        const float dt = static_cast<float>(world->frameSeconds());
        for (const Case& c : cases) {
            if (c.advanced != advanced) continue;
            SCOPED_TRACE(std::to_string(c.v) + " at " + std::to_string(c.acc) + "/" +
                         std::to_string(c.brake));
            // Speed, both levers with their old copies and the emergency flag are all overwritten,
            // so that a row does not inherit them from the one before.
            t.appliedSpeed = c.v;
            t.accCounter = t.oldAccCounter = c.acc;
            t.brakeCounter = t.oldBrakeCounter = c.brake;
            t.emergencyBrake = false;
            if (c.emergency) {
                world->step(); // a frame at speed gives the emergency stop its rate factor
                t.onEmergencyBrake();
            }
            // Taken after the emergency set-up, which has already run a frame, so the prediction
            // starts from what the drive holds now and not from the numbers in the row.
            const ThrottleModel::State now{t.appliedSpeed, t.trainSpeed,   t.posFactor,
                                           t.accCounter,   t.brakeCounter, t.emergencyBrake};
            const ThrottleModel::Rest rest = t.model.runToRest(now, advanced, dt);
            EXPECT_EQ(rest.rests, c.rests);
            // Read at the same moment as the snapshot, with no step in between, so that both
            // distances start from one place.
            const float from = front();
            if (c.rests) {
                world->step(rest.frames);
                EXPECT_LT(t.appliedSpeed, ThrottleModel::restSpeed);
                // The tolerance is one frame's run at the starting speed: 20 with a frame of 1/30
                // s allows about 0.67 m. The floor of 0.01 keeps it above zero for the rows that
                // start at rest.
                EXPECT_NEAR(front() - from, rest.metres, std::max(c.v, 0.01f) * dt);
                // After the predicted frames the speed need only be below restSpeed. Thirty more
                // must bring it to exactly 0 without carrying the train out of the same tolerance.
                world->step(30);
                EXPECT_EQ(t.appliedSpeed, 0);
                EXPECT_NEAR(front() - from, rest.metres, std::max(c.v, 0.01f) * dt);
                // Standing, the aid reads the train's own place against the mark.
                const int past = static_cast<int>(std::lround(front() - mark(Game::stCount)));
                EXPECT_EQ(hud.stopAidText->text, InputController::stopAidWords(true, float(past)));
            } else {
                world->step(300);
                EXPECT_GT(t.appliedSpeed, 1);
                EXPECT_EQ(hud.stopAidText->text, "NOT STOPPING");
                // The lever would keep this train running, so speed and lever are cleared by hand
                // before the next row.
                t.appliedSpeed = 0;
                t.accCounter = t.oldAccCounter = 0;
                world->step(2);
            }
        }
        world->step();
    }
}

// Within the stop window the aid turns green; the option on also switches the side bar's
// auto-hide on through its own option.
TEST_F(HudDriveTest, TheAidIsGreenInsideTheStopWindow) {
    prefs::stopAid.setInt(1);
    prefs::autohide.setInt(1);
    startQuick(1, 1, 3, 1, 3);
    InputController& hud = *Game::inputController;
    EXPECT_TRUE(hud.autoHide->enabled());
    placeFront(mark(Game::stCount) - 60);
    Game::throttleManager->appliedSpeed = 4; // rests 4 x 4 / 2.5 / 2 ... some metres on
    world->step();
    // Asks the model how far the train still runs from its present speed with the accelerator at 0
    // and the brake at 1. That distance is then taken off the place of the mark to choose where it
    // will stop.
    const float m = Game::throttleManager->model
                        .runToRest({Game::throttleManager->appliedSpeed, 0, Game::throttleManager->posFactor,
                                    0, 1, false},
                                   false, float(world->frameSeconds()))
                        .metres;
    // The train must still have a real distance to run, or the colour could come from where it
    // stands instead of where it will rest.
    ASSERT_GT(m, 1);
    // From here it would rest about 60 m short of the mark, outside the window. The second placing
    // moves the resting point to about 10 m past the mark, which is inside, although the train
    // itself may still be before it.
    placeFront(mark(Game::stCount) - m - 60);
    EXPECT_EQ(hud.stopAidText->color, InputController::stopAidOutside());
    placeFront(mark(Game::stCount) - m + 10);
    EXPECT_EQ(hud.stopAidText->color, InputController::stopAidInWindow());
}

} // namespace
