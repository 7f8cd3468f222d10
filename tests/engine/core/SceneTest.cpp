/*
 * Exercises scene loading, component start-up, nested coroutines, error reporting and log capture
 * in a headless world. Each test builds its own world, adds small components that count or log
 * what happens to them, and steps frames to see when each effect appears. A scene change asked for
 * during Update takes effect at the end of that frame, which explains several of the counts.
 */
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
// destroyed is shared by all Counters, so it can still be read after the objects are gone; updates
// belongs to one object.
struct Counter : Component {
    static inline int destroyed = 0;
    int updates = 0;
    void Update() override { ++updates; }
    void OnDestroy() override { ++destroyed; }
};
struct Loader : Component {
    std::string next;
    void Update() override {
        if (!next.empty()) {
            SceneManager::LoadScene(next);
            // Emptying the name makes the loader ask only once.
            next.clear();
        }
    }
};
} // namespace

TEST(SceneTest, LoadHappensAtFrameEndAndKeepsDontDestroyOnLoadObjects) {
    HeadlessWorld world;
    // The static count survives from one test to the next, so it starts again from zero here.
    Counter::destroyed = 0;
    SceneManager::registerBuilder("A", [](Scene&) {
        GameObject::Create("InA")->AddComponent<Counter>();
        GameObject::Create("Loader")->AddComponent<Loader>()->next = "B";
    });
    SceneManager::registerBuilder("B", [](Scene&) { GameObject::Create("InB")->AddComponent<Counter>(); });
    world.loadScene("A");
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Counter>();
    DontDestroyOnLoad(keeper);
    // The Ref turns false when the old scene goes, which a plain pointer could not show.
    Ref<GameObject> inA = GameObject::Find("InA");

    world.step(); // the loader asks for B during Update; A's objects still update this frame
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_FALSE(inA);
    // InA and the keeper both carry a Counter, so a count of 1 means that only the scene's own
    // object was destroyed.
    EXPECT_EQ(Counter::destroyed, 1);
    ASSERT_NE(GameObject::Find("Keeper"), nullptr);
    ASSERT_NE(GameObject::Find("InB"), nullptr);
    world.step(3);
    // The keeper updates in the loading frame and the three after it, making 4. InB appears only
    // at the end of the loading frame, so it has 3.
    EXPECT_EQ(keeper->GetComponent<Counter>()->updates, 4);
    EXPECT_EQ(GameObject::Find("InB")->GetComponent<Counter>()->updates, 3);
}

TEST(SceneTest, ComponentsAddedAtRunTimeAwakeAtOnceAndStartNextFrame) {
    HeadlessWorld world;
    struct Late : Component {
        bool awoke = false, started = false;
        void Awake() override { awoke = true; }
        void Start() override { started = true; }
    };
    auto* l = GameObject::Create("X")->AddComponent<Late>();
    EXPECT_TRUE(l->awoke);
    EXPECT_FALSE(l->started);
    world.step();
    EXPECT_TRUE(l->started);

    // On an inactive object Awake waits for activation.
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* w = off->AddComponent<Late>();
    EXPECT_FALSE(w->awoke);
    // Stepping an inactive object starts nothing; activation then runs Awake at once and leaves
    // Start to the following step.
    world.step();
    EXPECT_FALSE(w->started);
    off->SetActive(true);
    EXPECT_TRUE(w->awoke);
    world.step();
    EXPECT_TRUE(w->started);
}

TEST(SceneTest, DisabledComponentsSkipUpdateButKeepRoutines) {
    HeadlessWorld world;
    struct Both : Component {
        int updates = 0, ticks = 0;
        void Update() override { ++updates; }
        Routine tick() {
            for (;;) {
                co_await nextFrame();
                ++ticks;
            }
        }
    };
    auto* b = GameObject::Create("B")->AddComponent<Both>();
    b->StartCoroutine(b->tick());
    world.step(2);
    b->setEnabled(false);
    world.step(3);
    // Updates stop at the 2 frames before disabling, but the routine ticks through all 2 + 3 = 5,
    // since disabling a component is not deactivating its object.
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(b->ticks, 5);
}

TEST(SceneTest, NestedRoutinesUntilAndStop) {
    HeadlessWorld world;
    struct Seq : Component {
        std::vector<std::string> log;
        int doorState = -1;
        Routine inner() {
            log.push_back("inner start");
            co_await frames(2);
            log.push_back("inner end");
        }
        Routine outer() {
            // Awaiting a routine starts it at once, so "inner start" is logged inside
            // StartCoroutine, before any step.
            co_await inner();
            log.push_back("after inner");
            co_await until([this] { return doorState != -1; });
            log.push_back("doors moved");
            co_await seconds(8);
            log.push_back("done");
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Seq>();
    s->StartCoroutine(s->outer());
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner start"}));
    // frames(2) ends on the second step, and the outer routine carries on in that same step, so
    // "after inner" is already the last entry.
    world.step(2);
    EXPECT_EQ(s->log.back(), "after inner");
    // The condition stays false while doorState is -1, so ten more frames leave the routine where
    // it was.
    world.step(10);
    EXPECT_EQ(s->log.back(), "after inner");
    s->doorState = 0;
    world.step();
    EXPECT_EQ(s->log.back(), "doors moved");
    // 7.9 s falls short of the 8 s wait and 0.2 s more takes it to 8.1 s, so neither check rests
    // on the exact frame where 8 s is reached.
    world.advanceSeconds(7.9);
    EXPECT_EQ(s->log.back(), "doors moved");
    world.advanceSeconds(0.2);
    EXPECT_EQ(s->log.back(), "done");

    Coroutine c = s->StartCoroutine(s->outer());
    // Stopping the outer routine also ends the inner one it waits on: "inner end" never comes and
    // no live routine remains.
    s->StopCoroutine(c);
    world.step(5);
    EXPECT_EQ(s->log.back(), "inner start");
    EXPECT_EQ(Engine::instance().liveRoutineCount(), 0u);
}

TEST(SceneTest, ExceptionInUpdateIsReportedAndTheFrameGoesOn) {
    HeadlessWorld world;
    struct Bad : Component {
        void Update() override { throw std::runtime_error("index out of range"); }
    };
    std::vector<std::string> where;
    Engine::exceptionReporter = [&](const std::string&, const std::string& w) { where.push_back(w); };
    GameObject::Create("Bad")->AddComponent<Bad>();
    auto* c = GameObject::Create("Good")->AddComponent<Counter>();
    world.step(2);
    Engine::exceptionReporter = nullptr;
    // Bad throws in both frames, giving two reports, yet Good, which was added after it, still
    // updates twice.
    EXPECT_EQ(c->updates, 2);
    ASSERT_EQ(where.size(), 2u);
    EXPECT_EQ(where[0], "Bad.Update");
}

TEST(SceneTest, LogCapturesMarkedErrorLines) {
    HeadlessWorld world;
    // Quiet mode does not keep lines out of the capture, so both are still recorded.
    Log::setQuiet(true);
    Log::startCapture();
    Log::info("cached asset: Route2");
    Log::error("No internet :");
    Log::stopCapture();
    Log::setQuiet(false);
    auto lines = Log::captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "cached asset: Route2");
    // Error lines are captured with an "ERROR: " prefix, while info lines stay as written.
    EXPECT_EQ(lines[1], "ERROR: No internet :");
}
