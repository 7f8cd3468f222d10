/*
 * Checks that Start, Update and LateUpdate run by ascending executionOrder, with ties kept in the
 * order of adding. Components append label and callback name to one shared list, and a filter then
 * pulls out the labels for a single callback to compare. The tests also change the set of
 * components, during a frame and between frames, to see that the order survives.
 */
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {
std::vector<std::string> calls;

// The order is a template argument, so each rank is its own component type with a fixed
// executionOrder.
template <int Order> struct Ranked : Component {
    std::string label;
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    int executionOrder() const override { return Order; }
};

// Adds a component of order -5 to its object during its first Update.
struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        calls.push_back("spawner.Update");
        // The flag limits the spawner to one newcomer, however many frames run.
        if (spawned) return;
        spawned = true;
        GameObject::Create("Late")->AddComponent<Ranked<-5>>()->label = "early";
    }
    int executionOrder() const override { return 10; }
};

// Each component gets its own object, and its label is set before any step, so it is in place when
// Start logs it.
template <int Order> Ranked<Order>* add(const char* label) {
    auto* c = GameObject::Create(label)->AddComponent<Ranked<Order>>();
    c->label = label;
    return c;
}

// The labels of the calls of one kind ("Update"), in the order they came.
std::vector<std::string> only(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        // Splits at the last dot: "walker1.Update" gives the label "walker1" and the kind
        // "Update".
        const size_t dot = c.rfind('.');
        if (c.substr(dot + 1) == kind) out.push_back(c.substr(0, dot));
    }
    return out;
}

class ExecutionOrder : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    HeadlessWorld world;
};
} // namespace

TEST_F(ExecutionOrder, EveryFrameCallbackRunsByOrderWhateverTheOrderAdded) {
    add<300>("hub");
    add<0>("plain1");
    add<100>("throttle");
    add<-20>("first");
    add<200>("walker1");
    add<0>("plain2");
    add<200>("walker2");
    // Equal orders keep the order of adding: plain1 precedes plain2 although other ranks were
    // added between them, and so do the two walkers.
    const std::vector<std::string> expected = {"first",   "plain1",  "plain2", "throttle",
                                               "walker1", "walker2", "hub"};
    world.step();
    EXPECT_EQ(only("Start"), expected);
    EXPECT_EQ(only("Update"), expected);
    EXPECT_EQ(only("LateUpdate"), expected);
    calls.clear();
    world.step();
    EXPECT_EQ(only("Update"), expected);
    EXPECT_EQ(only("LateUpdate"), expected);
}

TEST_F(ExecutionOrder, AComponentAddedDuringAFrameTakesItsPlaceFromTheNextFrame) {
    add<0>("a");
    GameObject::Create("S")->AddComponent<Spawner>();
    add<20>("b");
    world.step();
    // Nothing ran twice or was left out while the list grew; the newcomer starts next frame.
    EXPECT_EQ(only("Update"), (std::vector<std::string>{"a", "spawner", "b"}));
    // Spawner logs no LateUpdate, so it is missing here without having been skipped.
    EXPECT_EQ(only("LateUpdate"), (std::vector<std::string>{"a", "b"}));
    calls.clear();
    world.step();
    EXPECT_EQ(only("Start"), (std::vector<std::string>{"early"}));
    // Order -5 puts the newcomer ahead of "a" at 0, although it was added last.
    EXPECT_EQ(only("Update"), (std::vector<std::string>{"early", "a", "spawner", "b"}));
    EXPECT_EQ(only("LateUpdate"), (std::vector<std::string>{"early", "a", "b"}));
}

TEST_F(ExecutionOrder, OrderHoldsAfterRemovalsAndLaterAdditions) {
    add<100>("x1");
    auto* gone = add<100>("x2");
    add<100>("x3");
    world.step();
    Destroy(gone->gameObject());
    // Destruction completes at the end of this frame, so the additions below meet a list with x2
    // already gone.
    world.step();
    add<50>("y");
    add<100>("x4");
    calls.clear();
    world.step();
    // y at 50 moves ahead of the older 100s, while x4 joins behind x1 and x3 because it ties with
    // them and came later.
    EXPECT_EQ(only("Update"), (std::vector<std::string>{"y", "x1", "x3", "x4"}));
}
