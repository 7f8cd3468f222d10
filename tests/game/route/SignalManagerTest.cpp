/*
 * Runs drives on route 1 and checks how signals are judged, announced, held at red, cycled and
 * dimmed, and what a buffer collision does. start() loads a drive, adds the signals and lamp
 * textures and then plays the opening; after that, tests set the manager's counter and flags, fix
 * the speed and move the front of the train past a signal. Results are read from the message
 * queue, the penalty counters and the manager's flags. Those are largely static, so tests that
 * need several drives call TearDown and SetUp between them.
 */
#include "game/route/SignalManager.h"
#include "authoring/routes/RouteData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;
using namespace velmora::gametest;

namespace {

using State = Signal::state;
using Role = Signal::type;

// The test routes have no line-side signals: these stand where route 1's data puts them, each
// with a body and a lamp face as the route builder makes them.
class SignalManagerTest : public DriveRun {
  protected:
    // Indexed by aspect; start() copies them into the manager's signalTextures under the same
    // indexes, and the lamp test compares by them.
    TexturePtr textures[3] = {Texture::solid(Color(0, 1, 0)), Texture::solid(Color(1, 1, 0)),
                              Texture::solid(Color(1, 0, 0))};

    // The time of day is set before load(), and the signals are made after it but before the
    // opening, so the opening already finds them in place.
    void start(int from = 1, int to = 3, int timeOfDay = 1) {
        chooseQuickDrive(1, 1, 3, from, to);
        MenuScript::timeCount = timeOfDay;
        load();
        const authoring::RouteData data = authoring::RouteData::load(1);
        for (int dir = 0; dir < 2; ++dir)
            for (int i = 1; i <= 18; ++i) {
                // Names count from 1 while the route data counts from 0, so SignalForward1 takes
                // entry [0][0] and SignalReverse18 takes entry [1][17].
                GameObject* g =
                    GameObject::Create((dir == 0 ? "SignalForward" : "SignalReverse") + std::to_string(i));
                auto* s = g->AddComponent<Signal>();
                s->signalType = static_cast<Role>(data.signals[dir][i - 1].role);
                s->position = data.signals[dir][i - 1].position;
                // Each signal starts at its stop aspect, which is yellow for a caution signal and
                // red for the others. The cycle test relies on the drive's beginning to clear
                // them.
                s->currentState = s->signalType == Signal::caution ? Signal::yellow : Signal::red;
                auto* r = g->AddComponent<MeshRenderer>();
                // Slot 0 is the body and slot 1 the lamp face; the night, lamp and red-light tests
                // look the materials up by these indexes.
                r->materials = {Material::make(Color::white()), Material::make(Color::white(), false)};
            }
        SignalManager& m = signals();
        for (int a = 0; a < 3; ++a)
            m.signalTextures[a] = textures[a];
        openingSequence();
    }
    static SignalManager& signals() { return *Game::signalManager; }
    // routeSignal is indexed by the signal counter itself, from 1, with no shift.
    static Signal& signal(int counter) { return *signals().routeSignal[size_t(counter)]; }
    // The train running at `v` (the levers hold it there).
    static void running(float v) {
        // The lever counter has to be twice the applied speed for it to hold: 10 applied units
        // need a counter of 20.
        Game::throttleManager->accCounter = 2 * v;
        Game::throttleManager->appliedSpeed = v;
    }
    // Message ids queued from index n on, in order. Callers take the queue's size as n just before
    // the action, which leaves out what the opening or the approach queued.
    static std::vector<int> queuedSince(size_t n) {
        return {MessageSystem::queued.begin() + long(n), MessageSystem::queued.end()};
    }
    // Route 1's caution signal 2 passed at yellow at 10 applied units: a stop is expected.
    void passYellowCaution() {
        signals().signalCounter = 2;
        signals().ApproachingStation = true;
        running(10);
        placeFront(signal(2).position - 5);
        // Set between the two moves, so that yellow is the aspect in force when the front crosses,
        // whatever the line's cycle did during the approach.
        signal(2).currentState = Signal::yellow;
        placeFront(signal(2).position + 0.5f);
    }
    // The panel reference may be null, which counts as not shown.
    static bool panelShown() { return signals().signalDisp && signals().signalDisp->activeSelf(); }
};

// ---------------------------------------------------------------- passing a signal

TEST_F(SignalManagerTest, PassingASignalIsJudgedByItsRoleAndAspect) {
    // One pass of one signal. Messages are ids in the order they are queued, penalties are the
    // increase caused by this pass, and the three flags are the state expected after it.
    struct Row {
        Role role;
        State aspect;
        std::vector<int> messages;
        int signalPenalties, stationPenalties;
        bool approachingRed, caughtInCaution, missedStation;
    };
    // Station rows: the stop was announced (a stop is pending). Intermediate rows: passed while
    // caught in caution with a stop expected; both are cleared whatever the aspect.
    const Row rows[] = {
        {Signal::station, Signal::green, {3}, 0, 0, false, false, false},
        {Signal::station, Signal::yellow, {}, 0, 0, false, false, false},
        {Signal::station, Signal::red, {8, 2}, 1, 1, false, false, true},
        {Signal::intermediate, Signal::green, {3}, 0, 0, false, false, true},
        {Signal::intermediate, Signal::yellow, {}, 0, 0, false, false, true},
        {Signal::intermediate, Signal::red, {2}, 1, 0, false, false, true},
        {Signal::caution, Signal::green, {3}, 0, 0, false, true, true},
        {Signal::caution, Signal::yellow, {1}, 0, 0, true, true, true},
        {Signal::caution, Signal::red, {}, 0, 0, false, true, true},
    };
    start();
    // Route 1's signals 4, 3 and 2 ahead of the train: station 2, intermediate and caution.
    const int counterOf[3] = {4, 3, 2};
    for (const Row& r : rows) {
        SCOPED_TRACE("role " + std::to_string(r.role) + " aspect " + std::to_string(r.aspect));
        SignalManager& m = signals();
        // The role value is the index here, so counterOf must keep the order of the role enum.
        const int counter = counterOf[r.role];
        m.signalCounter = counter;
        m.ApproachingStation = true;
        // False means that a stop is pending. Only the station rows begin that way, and a red
        // station signal then sets it back to true and costs a station penalty besides the signal
        // penalty.
        m.MissedStation = r.role != Signal::station;
        // Intermediate rows begin with both flags set, so finding them false afterwards shows that
        // the pass cleared them.
        m.ApproachingRedSignal = r.role == Signal::intermediate;
        m.CaughtInCaution = r.role == Signal::intermediate;
        // Cleared for each row, so that the true found below comes from this pass and not from the
        // one before.
        Game::cameraManager->signalCamFlag = false;
        running(10);
        placeFront(signal(counter).position - 1.5f); // 1.17 m short of it after this frame's run
        signal(counter).currentState = r.aspect;
        const size_t before = MessageSystem::queued.size();
        // All rows share one drive and the penalties add up, so only the differences can be
        // compared.
        const int signalP = PenaltyManager::signalP, stationP = PenaltyManager::stationP;
        placeFront(signal(counter).position + 0.5f);

        EXPECT_EQ(queuedSince(before), r.messages);
        EXPECT_EQ(PenaltyManager::signalP - signalP, r.signalPenalties);
        EXPECT_EQ(PenaltyManager::stationP - stationP, r.stationPenalties);
        EXPECT_EQ(m.ApproachingRedSignal, r.approachingRed);
        EXPECT_EQ(m.CaughtInCaution, r.caughtInCaution);
        EXPECT_EQ(m.MissedStation, r.missedStation);
        EXPECT_EQ(m.signalCounter, counter + 1);
        EXPECT_FALSE(m.ApproachingStation);
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(Game::cameraManager->signalCamFlag);
    }
}

TEST_F(SignalManagerTest, AnUnannouncedRedStationSignalOnlyBreaksTheSignal) {
    start();
    SignalManager& m = signals();
    m.signalCounter = 4;
    m.ApproachingStation = true;
    // The same pass with this flag false queues 8 and 2 and adds a station penalty, as the table
    // above shows. Signal 4 still has the red that start() gave it.
    m.MissedStation = true; // no stop pending here
    running(10);
    placeFront(signal(4).position - 5);
    const size_t before = MessageSystem::queued.size();
    placeFront(signal(4).position + 0.5f);
    EXPECT_EQ(queuedSince(before), std::vector<int>{2});
    EXPECT_EQ(PenaltyManager::signalP, 1);
    EXPECT_EQ(PenaltyManager::stationP, 0);
}

TEST_F(SignalManagerTest, TheCounterStopsAtSixteenAndItsLastSignalIsJudgedOnce) {
    start();
    SignalManager& m = signals();
    // Passing 15 moves the counter to 16, where it must stay when 16 is passed too.
    m.signalCounter = 15;
    m.ApproachingStation = true;
    m.MissedStation = true;
    Signal& last = signal(16);
    last.currentState = Signal::red;
    running(10);
    // Signal 15 and 16 stand past the buffer stop: moved close for the test, the check held off.
    signal(15).position = 400;
    last.position = 420;
    // The front goes from 390 to 401, past signal 15 at 400, and then to 421, past signal 16 at
    // 420, so each move crosses exactly one signal.
    placeFront(390);
    placeFront(401);
    EXPECT_EQ(m.signalCounter, 16);
    // Set again right before the pass, so that red is judged whatever happened during the move
    // before.
    last.currentState = Signal::red;
    placeFront(421);
    // The counter still points at signal 16 with the front beyond it; ten more frames would add
    // penalties if the pass were judged again.
    world->step(10);
    EXPECT_EQ(m.signalCounter, 16);
    EXPECT_EQ(PenaltyManager::signalP, 2) << "15 and 16 at red, each once";
}

// ---------------------------------------------------------------- the approach

TEST_F(SignalManagerTest, OnlyAStationSignalThatIsNotTheFirstAnnouncesTheNextStop) {
    struct Row {
        int from, counter;
        float ahead; // metres from the front to the signal
        bool shown, announces;
    };
    // Station signals are three apart: 1, 4 and 7 for stations 1, 2 and 3. A drive from station 2
    // therefore begins at signal 4, which stays silent, and signal 7 is the first to announce a
    // stop.
    const Row rows[] = {
        {1, 1, 100, true, false}, // the first signal of a drive from station 1
        {1, 2, 100, true, false}, // caution
        {1, 3, 100, true, false}, // intermediate
        {1, 4, 100, true, true},  // station 2's signal
        {2, 4, 100, true, false}, // the same signal is the first of a drive from station 2
        {2, 7, 100, true, true},       {1, 4, 599.75f, true, true}, // the approach begins under 600 m
        {1, 4, 600.25f, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("from " + std::to_string(r.from) + " signal " + std::to_string(r.counter) + " at " +
                     std::to_string(r.ahead));
        start(r.from, 4);
        SignalManager& m = signals();
        m.signalCounter = r.counter;
        // Undoes whatever the opening left behind: the panel is hidden, no approach is under way
        // and no stop is pending, so each change below comes from this approach.
        m.signalDisplay(false);
        m.ApproachingStation = false;
        m.MissedStation = true;
        const size_t before = MessageSystem::queued.size();
        placeFront(signal(r.counter).position - r.ahead);
        const std::vector<int> q = queuedSince(before);
        // Only id 4, the announcement, is counted, since other messages may be queued in the same
        // frames.
        EXPECT_EQ(std::count(q.begin(), q.end(), 4), r.announces ? 1 : 0);
        // Announcing a stop makes it pending, which is what turns this flag from true to false.
        EXPECT_EQ(m.MissedStation, !r.announces);
        EXPECT_EQ(m.ApproachingStation, r.announces);
        EXPECT_EQ(panelShown(), r.shown);
        if (r.shown) {
            // The distance is cut to whole metres, not rounded: 599.75 m reads 599.
            EXPECT_EQ(Game::inputController->signalText->text, std::to_string(static_cast<int>(r.ahead)));
            EXPECT_EQ(m.signalLight->color, m.signallightColor[signal(r.counter).currentState]);
        }
        // The train stays within range for five more frames, and the announcement must not be
        // queued a second time.
        world->step(5);
        EXPECT_EQ(std::count(MessageSystem::queued.begin() + long(before), MessageSystem::queued.end(), 4),
                  r.announces ? 1 : 0)
            << "once";
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- the red-light wait

TEST_F(SignalManagerTest, AStopAfterAYellowCautionWaitsTheDrawnSecondsThenClears) {
    // `left`: whole seconds of the leg's allowance left as the train stops; 0 for long late.
    struct Row {
        bool allowanceRunning;
        uint32_t seed;
        int left = 0;
    };
    // The rows with 2 and 1 seconds left mark the boundary: 2 whole seconds still count as a
    // running allowance, 1 no longer does.
    for (const Row& r : {Row{true, 7}, Row{false, 7}, Row{true, 12345}, Row{true, 7, 2}, Row{false, 7, 1}}) {
        SCOPED_TRACE("allowance " + std::to_string(r.allowanceRunning) + " seed " + std::to_string(r.seed) +
                     " left " + std::to_string(r.left));
        start();
        SignalManager& m = signals();
        TimingManager& timing = *Game::timingManager;
        // Moves the start of the leg back 1000 s, so that the allowance is long used up.
        if (!r.allowanceRunning && r.left == 0) timing.initTime -= 1000;
        passYellowCaution();
        ASSERT_TRUE(m.ApproachingRedSignal);
        ASSERT_EQ(m.signalCounter, 3);
        // The opening cleared the line, so the signal ahead has to be put back to red for there to
        // be anything to wait for.
        signal(3).currentState = Signal::red;
        // Kept because a wait within a running allowance lengthens this very entry.
        const float allowance = timing.travelTime[1][0][Game::stCount];

        Random::InitState(r.seed);
        // Learns the wait the game is about to draw: the same seed gives the same first number
        // again after the second InitState. Nothing that draws a random number may come between
        // that call and the step below.
        const int w = Random::Range(20, 30);
        Random::InitState(r.seed);
        // Half a second over the whole seconds left, so that they hold while the train stops.
        if (r.left > 0) {
            // Puts the start of the leg where left + 0.5 s remain: with 2 left, 2.5 s remain now,
            // and the whole seconds stay at 2 for the next half second.
            timing.initTime = static_cast<float>(Time::time) - allowance + float(r.left) + 0.5f;
            timing.timeLeft = float(r.left);
        }
        const size_t before = MessageSystem::queued.size();
        running(0);
        world->step();
        // Message 9 marks the beginning of the wait, and the approach flag is dropped in the same
        // frame so that it cannot begin twice.
        EXPECT_EQ(queuedSince(before), std::vector<int>{9});
        EXPECT_FALSE(m.ApproachingRedSignal);
        Text* ad = Game::inputController->adTimeText.get();
        EXPECT_EQ(ad->gameObject()->activeSelf(), r.allowanceRunning);
        if (r.allowanceRunning) {
            EXPECT_EQ(ad->text, std::to_string(w));
        }

        // A running allowance adds 2 s to the drawn wait. With 25 drawn, the signal clears after
        // 27 s or 810 frames; when late, after 25 s or 750 frames.
        const int fps = 30, wait = (r.allowanceRunning ? w + 2 : w) * fps;
        // One frame of the wait has already run, so wait - 2 more end a frame short of the mark,
        // and the three after them carry the run past it.
        world->step(wait - 2);
        EXPECT_EQ(signal(3).currentState, Signal::red) << "a frame before " << wait / fps << " s";
        world->step(3);
        EXPECT_EQ(signal(3).currentState, Signal::green) << "at " << wait / fps << " s";
        EXPECT_EQ(m.signalTextures[Signal::green], Game::signalManager->routeSignal[3]
                                                       ->gameObject()
                                                       ->GetComponent<MeshRenderer>()
                                                       ->materials[1]
                                                       ->mainTexture);
        EXPECT_FALSE(ad->gameObject()->activeSelf());
        // The allowance grows by the drawn seconds alone, without the 2 s added above; a late
        // train gets nothing.
        EXPECT_FLOAT_EQ(timing.travelTime[1][0][Game::stCount], allowance + (r.allowanceRunning ? w : 0));
        EXPECT_EQ(std::count(MessageSystem::queued.begin() + long(before), MessageSystem::queued.end(), 9), 1)
            << "once";
        TearDown();
        SetUp();
    }
}

// The train counts as stopped before the red signal below an applied speed of 0.1.
TEST_F(SignalManagerTest, TheRedLightWaitBeginsBelowATenthOfAppliedSpeed) {
    struct Row {
        float speed;
        bool waits;
    };
    // The limit itself does not count as stopped: 0.1 keeps the approach flag set and queues
    // nothing, while 0.0999 starts the wait.
    for (const Row& r : {Row{0.1f, false}, Row{0.0999f, true}, Row{0, true}}) {
        SCOPED_TRACE("applied speed " + std::to_string(r.speed));
        start();
        SignalManager& m = signals();
        passYellowCaution();
        ASSERT_TRUE(m.ApproachingRedSignal);
        const size_t before = MessageSystem::queued.size();
        running(r.speed);
        world->step(10);
        const std::vector<int> q = queuedSince(before);
        EXPECT_EQ(std::count(q.begin(), q.end(), 9), r.waits ? 1 : 0);
        EXPECT_EQ(m.ApproachingRedSignal, !r.waits);
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- the line's cycle

TEST_F(SignalManagerTest, TheLineTogglesFreezesWhileCaughtInCautionAndStaysClearInTheHighSpeedZone) {
    start();
    SignalManager& m = signals();
    ASSERT_EQ(m.interSignal.size(), 6u);
    ASSERT_EQ(m.cautionSignal.size(), 6u);
    // True only if every signal of both groups shows the given aspect, so a line caught halfway
    // through a change matches neither state.
    const auto line = [&](State inter, State caution) {
        return std::all_of(m.interSignal.begin(), m.interSignal.end(),
                           [&](const Ref<Signal>& s) { return s->currentState == inter; }) &&
               std::all_of(m.cautionSignal.begin(), m.cautionSignal.end(),
                           [&](const Ref<Signal>& s) { return s->currentState == caution; });
    };
    // The authored stop aspects cleared as the drive began; 20-30 s later the line stops again.
    EXPECT_TRUE(line(Signal::green, Signal::green));
    // The cap of 32 s leaves 2 s beyond the longest round of 30 s.
    ASSERT_TRUE(world->stepUntil([&] { return line(Signal::red, Signal::yellow); }, 30 * 32));
    EXPECT_TRUE(line(Signal::red, Signal::yellow));
    ASSERT_TRUE(world->stepUntil([&] { return line(Signal::green, Signal::green); }, 30 * 32));

    m.CaughtInCaution = true;
    // Longer than two rounds of at most 30 s each, so a cycle that kept running would have come to
    // its stop aspects in that time.
    world->advanceSeconds(70);
    EXPECT_TRUE(line(Signal::green, Signal::green)) << "held while caught in caution";
    m.CaughtInCaution = false;
    // The change held back is overdue by now, so it comes within 3 s of the release instead of
    // after a new round.
    ASSERT_TRUE(world->stepUntil([&] { return line(Signal::red, Signal::yellow); }, 30 * 3));

    // The zone is seen as the cycle's next round begins.
    m.withinHighSpeedZone = true;
    ASSERT_TRUE(world->stepUntil([&] { return line(Signal::green, Signal::green); }, 30 * 32));
    EXPECT_TRUE(m.CaughtInCaution);
    // Cleared by hand, so that only the zone can be what keeps the line clear for the next 70 s.
    m.CaughtInCaution = false;
    world->advanceSeconds(70);
    EXPECT_TRUE(line(Signal::green, Signal::green)) << "clear through the zone";
}

TEST_F(SignalManagerTest, NightDrivesDimEverySignalBody) {
    // Only time of day 5 dims the bodies; 4 is the neighbouring value that must still leave them
    // white.
    for (int timeOfDay : {1, 4, 5}) {
        SCOPED_TRACE("time of day " + std::to_string(timeOfDay));
        start(1, 3, timeOfDay);
        const Color expected = timeOfDay == 5 ? Color::bytes(100, 100, 100) : Color::white();
        for (int i = 1; i <= 18; ++i) {
            auto* r = signals().routeSignal[size_t(i)]->gameObject()->GetComponent<MeshRenderer>();
            EXPECT_EQ(r->materials[0]->color, expected) << "signal " << i;
            EXPECT_EQ(r->materials[1]->color, Color::white()) << "the lamp face keeps its light";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SignalManagerTest, TheDepartureSignalClearsAndTheLampShowsEachAspectInItsPlaceAndShape) {
    start();
    SignalManager& m = signals();
    EXPECT_EQ(signal(1).currentState, Signal::green);
    // Green comes last, so the free roam check below starts from a green signal and a change to
    // red would show.
    for (int a : {Signal::red, Signal::yellow, Signal::green}) {
        // One call has to update both the signal's own lamp face and the lamp on the panel, whose
        // height, colour and sprite are all chosen by the aspect.
        m.ChangeSignalState(1, static_cast<State>(a));
        EXPECT_EQ(signal(1).currentState, a);
        auto* face = signal(1).gameObject()->GetComponent<MeshRenderer>()->materials[1].get();
        EXPECT_EQ(face->mainTexture, textures[a]);
        Vector3 at = m.signalLight->gameObject()->transform.localPosition();
        EXPECT_FLOAT_EQ(at.y, SignalManager::lampHeight(a));
        EXPECT_EQ(m.signalLight->color, m.signallightColor[a]);
        EXPECT_EQ(m.signalLight->sprite, m.lampSprites[a]);
    }
    // Green above red above yellow, inside the card's lamp column.
    EXPECT_GT(SignalManager::lampHeight(Signal::green), SignalManager::lampHeight(Signal::red));
    EXPECT_GT(SignalManager::lampHeight(Signal::red), SignalManager::lampHeight(Signal::yellow));
    EXPECT_NEAR(SignalManager::lampHeight(Signal::green), 20, 0.01f);
    // The lamps run from 20 at the top to -20 at the bottom, which leaves red somewhere between
    // them.
    EXPECT_NEAR(SignalManager::lampHeight(Signal::yellow), -20, 0.01f);
    // Free roam changes nothing.
    Game::freeRoamActive = true;
    m.ChangeSignalState(1, Signal::red);
    EXPECT_EQ(signal(1).currentState, Signal::green);
}

// ---------------------------------------------------------------- the buffer stops

TEST_F(SignalManagerTest, ABufferCollisionAtTwentyOnlyStopsTheTrainAboveItTheDriveFails) {
    struct Row {
        float speed;
        bool big;
    };
    // The limit belongs to the mild case: exactly 20 only stops the train, and anything above it
    // fails the drive.
    for (const Row& r : {Row{20, false}, Row{20.5f, true}}) {
        SCOPED_TRACE("speed " + std::to_string(r.speed));
        start(5, 6); // the last station lies before the buffer stop
        SoundManager& sound = *Game::soundManager;
        GameObject* g = GameObject::Create("crash sources");
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 8000;
        // Five seconds of silence at 8000 samples a second, so that a started source still reports
        // playing when it is checked.
        clip->samples.resize(8000 * 5);
        sound.crash = g->AddComponent<AudioSource>();
        sound.crashSmall = g->AddComponent<AudioSource>();
        sound.crash->clip = sound.crashSmall->clip = clip;
        SignalManager& m = signals();
        const float front = SignalManager::bufferLimits[1][0].front;
        running(r.speed); // moving: no stop at the mark on the way
        placeFront(front - 20);
        const size_t before = MessageSystem::queued.size();
        // The walker's distance and the train's front differ by the first entry of the train's
        // arrangement, so that entry is subtracted to put the front 0.1 m past the limit.
        Game::trainManager->engineSplineWalker->mDistance =
            front + 0.1f - TrainManager::trainArrangement[Game::train][0];
        // Position and check are driven by hand, without a world step, so the results below come
        // from this single call.
        m.trainPos = front + 0.1f;
        m.bufferCheck();
        EXPECT_TRUE(m.stopTrain);
        EXPECT_EQ(sound.crash->isPlaying(), r.big);
        EXPECT_EQ(sound.crashSmall->isPlaying(), !r.big);
        // A hard collision queues 13 and then 11; a mild one queues nothing, though both bring the
        // speed to 0.
        EXPECT_EQ(queuedSince(before), (r.big ? std::vector<int>{13, 11} : std::vector<int>{}));
        EXPECT_EQ(Game::throttleManager->trainSpeed, 0);

        // Standing at the buffer repeats nothing.
        sound.crash->Stop();
        sound.crashSmall->Stop();
        m.bufferCheck();
        m.bufferCheck();
        EXPECT_FALSE(sound.crash->isPlaying());
        EXPECT_FALSE(sound.crashSmall->isPlaying());
        EXPECT_EQ(queuedSince(before).size(), r.big ? 2u : 0u);

        // Backed away within the limits, the check is armed again.
        m.trainPos = front - 5;
        m.bufferCheck();
        EXPECT_FALSE(m.stopTrain);
        // The collision took the speed away, so it is set again to make the second one as hard as
        // the first.
        running(r.speed);
        m.trainPos = front + 0.1f;
        m.bufferCheck();
        EXPECT_TRUE(r.big ? sound.crash->isPlaying() : sound.crashSmall->isPlaying());
        if (r.big) {
            // The failure follows some time after the crash, so the world is stepped for up to 12
            // s until a result appears.
            ASSERT_TRUE(
                world->stepUntil([] { return DriveResult::result != DriveResult::Outcome::none; }, 30 * 12));
            EXPECT_NE(DriveResult::result, DriveResult::Outcome::completed);
        } else {
            EXPECT_TRUE(Game::isRunning);
        }
        TearDown();
        SetUp();
    }
}

} // namespace
