/*
 * Steps a headless engine frame by frame and checks what components see: callback order, coroutine
 * waits, deferred destruction, cloning, reported exceptions, and drawing apart from stepping.
 * Recorder writes its callbacks into one shared list, while Waiter's coroutines leave their
 * progress in its fields. A test builds its objects, advances the world, then compares. The time
 * scale, exception reporter and draw switch are shared engine settings, so a test that changes one
 * sets it back at its end.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmora;

namespace {
// One list for every Recorder, so entries keep their order across objects. Clearing it between
// steps isolates a single frame.
std::vector<std::string> calls;

struct Recorder : Component {
    std::string label = "r";
    int value = 0;
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override {
        calls.push_back(label + ".Start");
        // The routine runs up to its first co_await inside this call, which puts routine0 right
        // after Start and ahead of the first Update.
        StartCoroutine(routine());
    }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
    Routine routine() {
        calls.push_back(label + ".routine0");
        co_await nextFrame();
        calls.push_back(label + ".routine1");
    }
};

struct Waiter : Component {
    int ticks = 0;
    bool done = false;
    Routine waitSeconds(double s) {
        // Counts scaled game time, so a time scale of 0 holds it here for any number of frames.
        co_await seconds(s);
        done = true;
    }
    Routine countFrames() {
        // Has no end of its own: it stays in the live routine count until its object is destroyed
        // or deactivated.
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
};

class Core : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    HeadlessWorld world;
};
} // namespace

TEST_F(Core, CallOrderAcrossTheFirstFrames) {
    SceneManager::registerBuilder("Order", [](Scene&) {
        auto* go = GameObject::Create("A");
        go->AddComponent<Recorder>();
    });
    world.loadScene("Order");
    // Awake and OnEnable belong to the load itself; Start waits for the first step.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    world.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.routine0", "r.Update", "r.LateUpdate"}));
    calls.clear();
    world.step();
    // Start is not repeated, and a routine waiting for the next frame resumes between Update and
    // LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.routine1", "r.LateUpdate"}));
}

TEST_F(Core, SecondsWaitStandsStillAtTimeScaleZeroButFramesRun) {
    auto* go = GameObject::Create("W");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->waitSeconds(1.0));
    w->StartCoroutine(w->countFrames());
    Time::timeScale = 0;
    world.step(90);
    EXPECT_FALSE(w->done);
    // Starting the routine only reached its first wait, so 90 steps give exactly 90 ticks.
    EXPECT_EQ(w->ticks, 90);
    Time::timeScale = 1;
    // The 90 frames at scale 0 added nothing to the wait: 29 frames make 29/30 s, still short of
    // one second.
    world.step(29);
    EXPECT_FALSE(w->done);
    world.step(1); // 30 frames of 1/30 s: exactly one second
    EXPECT_TRUE(w->done);
}

TEST_F(Core, RoutinesDieWithTheirObjectAndOnDeactivation) {
    auto* a = GameObject::Create("A")->AddComponent<Waiter>();
    auto* b = GameObject::Create("B")->AddComponent<Waiter>();
    a->StartCoroutine(a->countFrames());
    b->StartCoroutine(b->countFrames());
    world.step(3);
    EXPECT_EQ(Engine::instance().liveRoutineCount(), 2u);
    Destroy(a->gameObject());
    // Deactivation ends the routine instead of pausing it.
    b->gameObject()->SetActive(false);
    world.step(2);
    EXPECT_EQ(Engine::instance().liveRoutineCount(), 0u);
    // b still exists and can be read, its count frozen at the three frames before deactivation; a
    // is gone by now and must not be touched.
    EXPECT_EQ(b->ticks, 3);
}

TEST_F(Core, DestroyDuringUpdateTakesEffectAtFrameEnd) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawAlive = false;
        void Update() override {
            // A Ref turns false once its object is destroyed, so later updates skip the call.
            if (victim) {
                Destroy(victim.get());
                sawAlive = bool(victim); // still there until the frame ends
            }
        }
    };
    auto* v = GameObject::Create("Victim");
    // The label is set after AddComponent returns, so a callback run inside that call is recorded
    // under "r".
    v->AddComponent<Recorder>()->label = "v";
    auto* k = GameObject::Create("Killer")->AddComponent<Killer>();
    k->victim = v;
    Ref<GameObject> ref = v;
    // One step covers both the request in Update and the destruction at the frame's end.
    world.step();
    EXPECT_TRUE(k->sawAlive);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "v.OnDestroy"), calls.end());
}

TEST_F(Core, InstantiateCopiesNamesTagsChildrenAndFields) {
    auto* root = GameObject::Create("High Detail");
    root->tag = "Scenery";
    auto* child = GameObject::Create("Door", root);
    child->tag = "trainDoor";
    child->transform.setLocalPosition({1, 2, 3});
    child->AddComponent<Recorder>()->value = 42;
    auto* inactive = GameObject::Create("Off", root);
    inactive->SetActive(false);

    GameObject* copy = Instantiate(*root);
    EXPECT_EQ(copy->name, "High Detail(Clone)");
    EXPECT_EQ(copy->tag, "Scenery");
    // Stops the test here on a wrong count, since the lookups below dereference what they find.
    ASSERT_EQ(copy->transform.childCount(), 2);
    // Only the copied root gets "(Clone)" added; children keep their plain names.
    GameObject* door = copy->transform.Find("Door")->gameObject();
    EXPECT_EQ(door->tag, "trainDoor");
    EXPECT_EQ(door->transform.localPosition(), Vector3(1, 2, 3));
    auto* rec = door->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->value, 42);
    // The clone has a component of its own, not a pointer to the source's.
    EXPECT_NE(rec, child->GetComponent<Recorder>());
    EXPECT_FALSE(copy->transform.Find("Off")->gameObject()->activeSelf());
    EXPECT_EQ(GameObject::Find("High Detail(Clone)"), copy);
}

TEST_F(Core, ExceptionInRoutineEndsItAndIsReported) {
    struct Thrower : Component {
        Routine boom() {
            co_await nextFrame();
            // Thrown after the wait, so it surfaces while the engine resumes the routine, not in
            // the StartCoroutine call.
            throw std::runtime_error("bad table index");
        }
    };
    std::string reported;
    Engine::exceptionReporter = [&](const std::string& what, const std::string&) { reported = what; };
    auto* t = GameObject::Create("T")->AddComponent<Thrower>();
    t->StartCoroutine(t->boom());
    world.step(2);
    EXPECT_EQ(reported, "bad table index");
    EXPECT_EQ(Engine::instance().liveRoutineCount(), 0u);
    // The reporter captures a local by reference and must be removed before that local goes away.
    Engine::exceptionReporter = nullptr;
}

// A run that keeps only its last picture steps undrawn frames, then draws the state it ended in
// once, without stepping it again.
TEST_F(Core, UndrawnFramesStepAndTheLastStateIsDrawnOnce) {
    struct Draws : EngineSystem {
        // Points at a local of the test, which must outlive every render call.
        int* count;
        explicit Draws(int* c) : count(c) {}
        void render() override { ++*count; }
    };
    int draws = 0;
    Engine& engine = Engine::instance();
    engine.addSystem(std::make_unique<Draws>(&draws));
    engine.drawFrames = false;
    // The checks are relative to this value, so the counter need not start at zero.
    const long frame = Time::frameCount;
    world.step(5);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(Time::frameCount, frame + 5);
    engine.drawOnly();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Time::frameCount, frame + 5) << "drawing steps nothing";
    engine.drawFrames = true;
    // With drawing back on, a step renders once: 1 from drawOnly plus 1 makes 2.
    world.step();
    EXPECT_EQ(draws, 2);
}
