/*
 * Covers the ways the engine contains failures: exceptions caught around a callback or a given
 * body, a guard that logs and returns early, and an assertion that stops the program. Exceptions
 * from callbacks reach the global Engine::exceptionReporter with their text and place, while
 * guardedWith hands the text to its own handler.
 */
#include "engine/core/Guard.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

struct Thrower : Component {
    int kind = 0;
    void OnEnable() override {
        // Kind 0 throws nothing, so the component can be added and enabled quietly before the test
        // picks a failure.
        if (kind == 1) throw std::runtime_error("rails bent");
        if (kind == 2) throw 42; // not a standard exception: still caught and named
    }
};

// Every catch-all reports through one path: the text, and where it was caught.
TEST(Guard, ReportsStandardAndOtherExceptionsWithWhereTheyWereCaught) {
    struct Row {
        int kind;
        const char* text;
    };
    for (Row row : {Row{1, "rails bent"}, Row{2, "unknown exception"}}) {
        HeadlessWorld world;
        std::string what, where;
        Engine::exceptionReporter = [&](const std::string& w, const std::string& at) {
            what = w;
            where = at;
        };
        auto* t = GameObject::Create("thrower")->AddComponent<Thrower>();
        world.step();
        // OnEnable runs on the change from disabled to enabled, so the component is switched off
        // before kind is set.
        t->setEnabled(false);
        t->kind = row.kind;
        t->setEnabled(true); // OnEnable throws
        EXPECT_EQ(what, row.text);
        EXPECT_NE(where.find("Thrower.OnEnable"), std::string::npos) << where;
        // The reporter refers to strings that live for one pass of the loop, so it is cleared
        // before they go.
        Engine::exceptionReporter = nullptr;
    }
}

TEST(Guard, GuardedWithTellsWhetherTheBodyFinished) {
    std::string seen;
    EXPECT_TRUE(guardedWith([] {}, [&](const std::string& w) { seen = w; }));
    EXPECT_EQ(seen, "");
    EXPECT_FALSE(
        guardedWith([] { throw std::logic_error("bad switch"); }, [&](const std::string& w) { seen = w; }));
    EXPECT_EQ(seen, "bad switch");
}

int halve(int v) {
    // When the condition fails, the guard logs the message and makes halve return the third
    // argument.
    VELMORA_GUARD(v >= 0, "negative length", -1);
    return v / 2;
}

TEST(Guard, GuardLogsAndReturnsAtTheEdge) {
    Log::startCapture();
    EXPECT_EQ(halve(8), 4);
    // Plain division of -2 by 2 also gives -1, so the captured message is what shows that the
    // guard acted.
    EXPECT_EQ(halve(-2), -1);
    Log::stopCapture();
    EXPECT_TRUE(Log::contains("negative length"));
}

#ifndef NDEBUG
TEST(GuardDeathTest, AssertStopsOnAProgrammersError) {
    // In this style the death test runs in a freshly started copy of the test program, not just a
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(VELMORA_ASSERT(1 + 1 == 3, "arithmetic broke"), "arithmetic broke");
}
#endif

} // namespace
} // namespace velmora
