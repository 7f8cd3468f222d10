// The help for new players: when it runs, the order its steps fire in and what fires each, the
// arrow's swing and the skip button.
#include "authoring/drive/DriveObjects.h"
#include "authoring/drive/HudSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/PrefKey.h"
#include "game/route/DoorsOpen.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

// Keeps the order of the queue and drops the ordinary messages below firstHelp, so that these may
// come in between without upsetting a comparison.
std::vector<int> helpQueuedIn(const std::vector<int>& queued) {
    std::vector<int> out;
    for (int q : queued)
        if (q >= MessageSystem::firstHelp) out.push_back(q);
    return out;
}

// Builds a small scene with the managers the help looks at, and no running drive, so that a test
// can set each condition by itself. The members are public because the step table's functions
// reach them through a HelpTest reference, which protected access would not allow from a test's
// own class.
class HelpTest : public gametest::PrefsTest {
  public:
    std::unique_ptr<HeadlessWorld> world;
    MessageSystem* messages = nullptr;
    DoorsOpen* doors = nullptr;
    Signal* signal = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        UIBindings::resetStatics();
        world = std::make_unique<HeadlessWorld>();
        // The builder runs inside loadScene below; the pointers to the message system, doors and
        // signal are null until then.
        SceneManager::registerBuilder("Help", [this](Scene&) {
            authoring::HudSprites::registerAll();
            authoring::registerDriveBindings();
            ASSERT_TRUE(UILayout::load(authoring::kDriveOverlayLayout));
            GameObject* s = GameObject::Create("ScriptObject");
            messages = s->AddComponent<MessageSystem>();
            Game::messageSystem = messages;
            Game::signalManager = s->AddComponent<SignalManager>();
            Game::throttleManager = s->AddComponent<ThrottleManager>();
            Game::speedManager = s->AddComponent<SpeedManager>();
            Game::timingManager = s->AddComponent<TimingManager>();
            Game::completionManager = s->AddComponent<CompletionManager>();
            Game::trainManager = s->AddComponent<TrainManager>();
            doors = GameObject::Create("Train")->AddComponent<DoorsOpen>();
            Game::trainManager->doorsOpen = doors;
            // Created but put in no route slot; the signal steps have nothing to look at until
            // useSignal is called.
            signal = GameObject::Create("Signal")->AddComponent<Signal>();
        });
        world->loadScene("Help");
        Game::route = 1;
        Game::spline = 0;
        Game::train = 1;
        Game::stCount = 2;
        Game::hint = 1;
        // These values keep the steps quiet at first: the mark is farther than 100 m, 100 s is
        // more than a third of the 110 s allowance, and the doors are neither open (1) nor closed
        // (-1).
        Game::stationDistance = 2000;
        Game::signalManager->trainPos = 300;
        Game::timingManager->timeLeft = 100;
        doors->doorState = 0;
    }
    // Undone in the reverse order of SetUp: the world and its objects go before the bindings and
    // the preferences they use.
    void TearDown() override {
        world.reset();
        UIBindings::resetStatics();
        PrefsTest::TearDown();
    }
    // Runs the message system's start again, so that a test can store its preferences first and
    // have the decision made from them. The flag is cleared beforehand, or the wait would end at
    // once on the earlier run's result.
    void initialize() {
        messages->initialized = false;
        messages->StartCoroutine(messages->Initialize());
        ASSERT_TRUE(world->stepUntil([this] { return messages->initialized; }, 60));
    }
    // Makes the signal the next one, at 1000 and green, so that it fires nothing until a test
    // changes its colour. The distance ahead is 1000 minus trainPos.
    void useSignal() {
        Game::signalManager->routeSignal[1] = signal;
        Game::signalManager->signalCounter = 1;
        signal->position = 1000;
        signal->currentState = Signal::green;
    }
    static std::vector<int> helpQueued() { return helpQueuedIn(MessageSystem::queued); }
    static GameObject* helpMenu() { return MessageSystem::HelpMenu.get(); }
};

// Who sees the help: the first five drives of an installation, and a drive the options asked it
// for, which switches the option off again.
struct Decision {
    int counterBefore, tutorial;
    bool help;
    int counterAfter;
};
// Below 5 the help runs and the counter goes up by one, with or without the option. From 5 on only
// the option brings it, and the counter stays: 5 with the option remains 5. The rows with 10
// matter because the skip button stores that number, and the option must still work after it.
const Decision kDecisions[] = {
    {0, 0, true, 1},  {0, 1, true, 1}, {4, 0, true, 5},    {4, 1, true, 5},
    {5, 0, false, 5}, {5, 1, true, 5}, {10, 0, false, 10}, {10, 1, true, 10},
};

TEST_F(HelpTest, TheHelpRunsInTheFirstFiveDrivesAndWhenTheOptionsAskForIt) {
    for (const Decision& d : kDecisions) {
        SCOPED_TRACE("helpCounter " + std::to_string(d.counterBefore) + ", tutorial " +
                     std::to_string(d.tutorial));
        prefs::helpCounter.setInt(d.counterBefore);
        prefs::tutorial.setInt(d.tutorial);
        // The option exists twice, as a preference and as the running game's value; both are set
        // here and both must be cleared afterwards.
        Game::tutorial = d.tutorial;
        initialize();
        EXPECT_EQ(MessageSystem::helpRequired, d.help);
        // Despite the name, true means that the step is still to be shown: a drive with help
        // starts with each entry true, and a step that fires sets its own to false.
        for (bool step : MessageSystem::helpDisplayed)
            EXPECT_EQ(step, d.help);
        EXPECT_EQ(prefs::helpCounter.getInt(), d.counterAfter);
        EXPECT_EQ(prefs::tutorial.getInt(), 0);
        EXPECT_EQ(Game::tutorial, 0);
    }
}

// The steps in the order a first drive meets them, each with what fires it; a condition that
// holds again later fires nothing.
struct Step {
    // One row of the sequence: a text for the failure message, the change to make, and the numbers
    // that must newly join the queue.
    const char* what;
    std::function<void(HelpTest&)> set;
    std::vector<int> fires;
};

TEST_F(HelpTest, EachStepFiresOnceOnItsConditionInOrder) {
    prefs::helpCounter.setInt(0);
    initialize();
    useSignal();
    // The limit of the section the train stands in when the row runs.
    auto limit = [] { return float(SpeedManager::limitAt(1, 0, Game::speedManager->speedCounter)); };
    const float allowed = Game::timingManager->travelTime[1][0][2]; // 110 s to station 2
    // The rows build on each other: what one sets stays set for those after it, so a row changes
    // just what its step needs. Limits are tested on both sides, and at the limit itself nothing
    // fires. The time steps need some time left: 0 fires nothing, nor does exactly a third of 110
    // s, but one second less queues 38 and 40 together.
    const std::vector<Step> steps = {
        {"doors open before 31 fired: 32 waits for it", [](HelpTest& t) { t.doors->doorState = 1; }, {}},
        {"doors closed in the opening", [](HelpTest& t) { t.doors->doorState = -1; }, {31}},
        {"doors open", [](HelpTest& t) { t.doors->doorState = 1; }, {32}},
        {"doors closed again", [](HelpTest& t) { t.doors->doorState = -1; }, {}},
        {"the drive runs",
         [](HelpTest&) {
             // The throttle step waits for the drive to be running and set up, so both flags are
             // set.
             Game::isRunning = true;
             Game::initialized = true;
         },
         {33}},
        {"yellow signal 150 m ahead",
         [](HelpTest& t) {
             // 1000 - 850 leaves exactly 150 m, which does not yet count as near; the next row
             // moves the train one metre on.
             t.signal->currentState = Signal::yellow;
             Game::signalManager->trainPos = 850;
         },
         {}},
        {"yellow signal 149 m ahead", [](HelpTest&) { Game::signalManager->trainPos = 851; }, {34}},
        {"at the limit", [=](HelpTest&) { Game::throttleManager->appliedSpeed = limit(); }, {}},
        {"above the limit", [=](HelpTest&) { Game::throttleManager->appliedSpeed = limit() + 0.5f; }, {35}},
        {"red signal near",
         [](HelpTest& t) {
             // The train still stands 149 m before the signal, so the colour is the one new
             // condition; the speed is taken back below the limit.
             Game::throttleManager->appliedSpeed = 0;
             t.signal->currentState = Signal::red;
         },
         {36}},
        {"100 m to the mark", [](HelpTest&) { Game::stationDistance = 100; }, {}},
        {"99.9 m to the mark", [](HelpTest&) { Game::stationDistance = 99.9f; }, {37}},
        {"no time left", [](HelpTest&) { Game::timingManager->timeLeft = 0; }, {}},
        {"a third of the allowance left",
         [=](HelpTest&) { Game::timingManager->timeLeft = allowed / 3; },
         {}},
        {"less than a third left",
         [=](HelpTest&) { Game::timingManager->timeLeft = allowed / 3 - 1; },
         {38, 40}},
        {"an emergency stop counted", [](HelpTest&) { PenaltyManager::brakeP = 1; }, {39}},
        {"a station missed", [](HelpTest&) { Game::signalManager->MissedStation = true; }, {41}},
        {"every condition again",
         [](HelpTest& t) {
             // The time, the distance to the mark, the counted stop and the missed station still
             // hold from earlier rows, so together with these changes nearly the whole list is
             // true again.
             t.doors->doorState = -1;
             t.signal->currentState = Signal::yellow;
             Game::throttleManager->appliedSpeed = 50;
         },
         {}},
    };
    // Grows by each row's numbers and is compared with the whole queue, so a step that comes too
    // early, twice or in the wrong place fails at the row that caused it.
    std::vector<int> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.set(*this);
        world->step(2);
        expected.insert(expected.end(), s.fires.begin(), s.fires.end());
        EXPECT_EQ(helpQueued(), expected);
    }
    // With the table done, no step from 1 on may still be waiting.
    for (size_t i = 1; i < MessageSystem::helpDisplayed.size(); ++i)
        EXPECT_FALSE(MessageSystem::helpDisplayed[i]) << i;
}

// Every condition at once: the steps queue in their order within the frame; without a signal in
// its slot the signal steps wait.
TEST_F(HelpTest, StepsThatHoldTogetherQueueInTheirOrderAndNoSignalMeansNoSignalStep) {
    prefs::helpCounter.setInt(0);
    initialize();
    Game::isRunning = true;
    Game::initialized = true;
    // The values hold for the speed, mark, time, stop and missed-station steps at once. The doors
    // stay at 0 and no signal is in its slot, which is why 31, 32, 34 and 36 are absent below.
    Game::signalManager->trainPos = 5000;
    Game::throttleManager->appliedSpeed = 50;
    Game::stationDistance = 10;
    Game::timingManager->timeLeft = 5;
    PenaltyManager::brakeP = 1;
    Game::signalManager->MissedStation = true;
    world->step();
    EXPECT_EQ(helpQueued(), (std::vector<int>{33, 35, 37, 38, 39, 40, 41}));
    // Order holds within a frame: a step whose condition comes later joins at the end, so 36
    // follows 41.
    useSignal();
    signal->currentState = Signal::red;
    world->step();
    EXPECT_EQ(helpQueued().back(), 36);
}

// A stored count of 5 is the first that brings no help. Closed doors and a missed station would
// otherwise queue 31, 33 and 41 here.
TEST_F(HelpTest, NoHelpStepFiresInADriveWithoutHelp) {
    prefs::helpCounter.setInt(5);
    initialize();
    doors->doorState = -1;
    world->step(2);
    Game::isRunning = Game::initialized = true;
    Game::signalManager->MissedStation = true;
    world->step(2);
    EXPECT_TRUE(helpQueued().empty());
}

// The arrow swings 180 units a second between -20 and +20 and turns at each end; the fifteenth
// turn ends the help message. The direction it was going carries over to the next one.
TEST_F(HelpTest, TheArrowTurnsAtEachEndAndTheMessageEndsAfterFifteenSwings) {
    prefs::helpCounter.setInt(0);
    initialize();
    ASSERT_TRUE(MessageSystem::helpArrow);
    Transform& arrow = MessageSystem::helpArrow->gameObject()->transform;
    ASSERT_TRUE(MessageSystem::arrowFlag);
    // Showing the message already makes the first move, 180 / 30 = 6 units, before the world is
    // stepped.
    messages->showMessage(33); // vertical
    EXPECT_TRUE(helpMenu()->activeSelf());
    EXPECT_EQ(MessageSystem::onScreen, 33);
    EXPECT_EQ(MessageSystem::messageText->text, "PUSH ACCELERATOR UP TO MOVE TRAIN");
    EXPECT_NEAR(arrow.localPosition().y, 6, 1e-4); // 180 units/s at 30 frames/s
    int turns = 0;
    // The flag gives the direction, true towards +20. It is remembered so that a change can be
    // counted as a turn.
    bool flag = MessageSystem::arrowFlag;
    float lo = 0, hi = 0;
    // At 6 units a step a swing of 40 takes about seven steps, so fifteen turns need roughly a
    // hundred; 400 merely stops a loop that would not end.
    for (int frame = 0; frame < 400 && helpMenu()->activeSelf(); ++frame) {
        const float y = arrow.localPosition().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        if (MessageSystem::arrowFlag != flag) {
            ++turns;
            flag = MessageSystem::arrowFlag;
            // Exactly 20 and not nearly: steps of 6 from 0 would pass 18 and reach 24, so the move
            // has to be cut off at the end.
            EXPECT_EQ(std::abs(y), 20) << "turn " << turns; // a turn happens at an end
            // After a turn at -20 the arrow heads up and the flag is true; after one at +20 it is
            // false.
            EXPECT_EQ(flag, y < 0) << "turn " << turns;
        }
        EXPECT_GE(y, -20);
        EXPECT_LE(y, 20);
        EXPECT_EQ(arrow.localPosition().x, 0);
        world->step();
    }
    // The last turn switches the menu off in the same step, which ends the loop before its body
    // can count it.
    if (MessageSystem::arrowFlag != flag) ++turns;
    EXPECT_EQ(turns, 15);
    EXPECT_EQ(lo, -20);
    EXPECT_EQ(hi, 20);
    EXPECT_FALSE(helpMenu()->activeSelf());
    EXPECT_FALSE(MessageSystem::messageDisplayed);
    EXPECT_EQ(MessageSystem::onScreen, 0);
    EXPECT_EQ(MessageSystem::messageText->text, "");
    // The count is back at 0, so the next message gets its own fifteen turns.
    EXPECT_EQ(messages->counter, 0);
    // Fifteen turns from "towards +20" leave it going down: the next arrow starts downwards.
    EXPECT_FALSE(MessageSystem::arrowFlag);
    // Read before the next message resets it. Odd turns happen at +20, so after the fifteenth the
    // arrow rests there.
    const float before = arrow.localPosition().y;
    messages->showMessage(39); // horizontal: the vertical swing is put to rest
    EXPECT_EQ(arrow.localPosition().y, 0);
    EXPECT_LT(arrow.localPosition().x, 0);
    EXPECT_EQ(before, 20);
}

// A help message puts the arrow on its point, turned its way.
TEST_F(HelpTest, AHelpMessagePlacesTheArrowOnItsPoint) {
    prefs::helpCounter.setInt(0);
    initialize();
    for (int q = 31; q <= 41; ++q) {
        SCOPED_TRACE(q);
        // The entry names the arrow's place by the number in "ArrowPoint" and its direction by an
        // index from 0 to 3 into the table of degrees below.
        const MessageSystem::Message& m = MessageSystem::kind[size_t(q)];
        messages->showMessage(q);
        GameObject* point = GameObject::Find("ArrowPoint" + std::to_string(m.position));
        ASSERT_NE(point, nullptr);
        const Vector3 at = MessageSystem::arrowParent->transform.localPosition();
        EXPECT_EQ(at, MessageSystem::localPositionOf(*point));
        // Rules out a match that comes about because both positions are simply zero.
        EXPECT_NE(at, Vector3(0, 0, 0));
        constexpr float turn[] = {0, 180, 90, 270}; // up, down, left, right
        // Brings a negative angle into the table's range: -90 becomes 270.
        const float z = std::fmod(MessageSystem::arrowParent->transform.localEulerAngles().z + 360, 360.0f);
        EXPECT_NEAR(z, turn[m.angle], 1e-3);
        // The arrow must finish its swings before the next message is shown; about a hundred steps
        // are needed, so 200 is ample.
        ASSERT_TRUE(world->stepUntil([] { return !MessageSystem::messageDisplayed; }, 200));
    }
}

// The skip button shows in the installation's second help drive only; pressing it ends the
// help for good.
TEST_F(HelpTest, TheSkipButtonShowsInTheSecondHelpDriveAndEndsTheHelp) {
    prefs::helpCounter.setInt(0);
    initialize();
    doors->doorState = 0; // no step fires on its own here
    // Initialize counts the current drive before a message appears, so a stored 2 means that the
    // second help drive is under way.
    for (auto [stored, shown] : {std::pair{1, false}, {2, true}, {3, false}}) {
        SCOPED_TRACE(stored);
        prefs::helpCounter.setInt(stored);
        messages->showMessage(31);
        EXPECT_EQ(MessageSystem::skipHelp->activeSelf(), shown);
        ASSERT_TRUE(world->stepUntil([] { return !MessageSystem::messageDisplayed; }, 200));
        // Hidden by hand, so that the next row does not find the button left over from the row
        // with 2.
        MessageSystem::skipHelp->SetActive(false);
    }

    prefs::helpCounter.setInt(2);
    messages->showMessage(33);
    ASSERT_TRUE(MessageSystem::skipHelp->activeSelf());
    auto* button = MessageSystem::skipHelp->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(MessageSystem::helpRequired);
    EXPECT_FALSE(MessageSystem::skipHelp->activeSelf());
    // Ten lies beyond the first five drives, so later drives get no help unless the option asks
    // for it.
    EXPECT_EQ(prefs::helpCounter.getInt(), 10);
    // Pressing skip while a message is up still lets that message come to its end, and the menu
    // closes with it.
    ASSERT_TRUE(world->stepUntil([] { return !MessageSystem::messageDisplayed; }, 200));
    EXPECT_FALSE(helpMenu()->activeSelf());

    // No step fires any more; a help message already queued shows as plain text for its time.
    Game::isRunning = Game::initialized = true;
    Game::signalManager->MissedStation = true;
    world->step(2);
    // showMessage puts a message straight on screen without queueing it, so the queue is still
    // empty unless a step has fired.
    EXPECT_TRUE(helpQueued().empty());
    messages->messageQueue(38);
    world->step();
    EXPECT_EQ(MessageSystem::onScreen, 38);
    // With the help ended, the message takes the way of an ordinary one: its text appears, but the
    // help menu with the arrow stays closed.
    EXPECT_FALSE(helpMenu()->activeSelf());
    world->advanceSeconds(3.1);
    EXPECT_EQ(MessageSystem::onScreen, 0);
}

// A first drive of an installation on the route scene: the door help comes with the opening as
// the player works the doors, the throttle's once the drive runs.
class FirstDriveHelpTest : public gametest::DriveRun {};

// Runs the real opening instead of setting conditions by hand: with a stored count of 0 the help
// is on, and working the doors must bring 31 and then 32 before the drive starts.
TEST_F(FirstDriveHelpTest, TheOpeningShowsTheDoorHelpAndTheDriveTheThrottleHelp) {
    prefs::helpCounter.setInt(0);
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    ASSERT_TRUE(world->stepUntil([] { return MessageSystem::onScreen == 31; }, 300));
    EXPECT_TRUE(MessageSystem::HelpMenu->activeSelf());
    // The drive is counted as soon as the help has been decided on, not when the drive ends.
    EXPECT_EQ(prefs::helpCounter.getInt(), 1);
    openingSequence();
    EXPECT_EQ(helpQueuedIn(MessageSystem::queued), (std::vector<int>{31, 32}));
    ASSERT_TRUE(world->stepUntil([] { return MessageSystem::onScreen == 33; }, 600));
    // The full list of shown messages, not filtered as above, so an ordinary message appearing
    // between the help steps would fail here.
    EXPECT_EQ(MessageSystem::shown, (std::vector<int>{31, 32, 33}));
}

} // namespace
