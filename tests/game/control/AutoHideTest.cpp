#include "game/control/AutoHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// The side bar alone: an object with the auto-hide component, the option on or off.
class AutoHideTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    Ref<AutoHide> bar;

    void start(int option) {
        world = std::make_unique<HeadlessWorld>(1.0 / 30.0);
        SceneManager::registerBuilder(
            "SideBar", [](Scene&) { GameObject::Create("ButtonRegion")->AddComponent<AutoHide>(); });
        world->loadScene("SideBar");
        Game::autohide = option;
        bar = GameObject::Find("ButtonRegion")->GetComponent<AutoHide>();
        bar->Initialize();
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
    float x() const { return bar->transform().localPosition().x; }
    // A press held for one frame at `px` across, then a frame with the pointer up.
    void press(float px) {
        world->pointerDown({px, 300});
        world->step();
        world->pointerUp({px, 300});
        world->step();
    }
};

// The bar slides out on the frame its count reaches a multiple of 100, 4 pixels a frame
// (200 a second at the fixed step of 0.02 s), and stops once past its hidden place.
TEST_F(AutoHideTest, SlidesOutAHundredFramesAfterTheLastPress) {
    struct Case {
        int frames;
        int count;
        bool hiding;
        float x;
    };
    const Case cases[] = {
        {98, 99, false, 0},     {99, 100, true, -4},    {100, 101, true, -8},
        {132, 133, true, -136}, {133, 134, true, -140}, {134, 135, true, -140},
        {199, 200, true, -140}, {200, 201, true, -140}, {400, 401, true, -140},
    };
    start(1);
    EXPECT_EQ(bar->sidebarcount, 1);
    EXPECT_FALSE(bar->isSidebarHiding);
    int stepped = 0;
    for (const Case& c : cases) {
        world->step(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(bar->sidebarcount, c.count) << c.frames;
        EXPECT_EQ(bar->isSidebarHiding, c.hiding) << c.frames;
        EXPECT_FLOAT_EQ(x(), c.x) << c.frames;
    }
    EXPECT_LE(x(), bar->left);
}

TEST_F(AutoHideTest, WithTheOptionOffTheBarNeverMoves) {
    start(0);
    EXPECT_FALSE(bar->enabled());
    world->step(450);
    press(10);
    world->step(50);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(bar->sidebarcount, 1);
    EXPECT_FALSE(bar->isSidebarHiding);
}

// A press left of an eighth of the width (160 of 1280 pixels) counts afresh and brings a hidden
// bar back; one at 160 does not.
TEST_F(AutoHideTest, APressAtTheLeftEdgeResetsTheCountAndBringsTheBarBack) {
    start(1);
    ASSERT_EQ(Screen::width / 8, 160);
    world->step(150);
    ASSERT_FLOAT_EQ(x(), -140);
    press(160);
    EXPECT_TRUE(bar->isSidebarHiding);
    EXPECT_EQ(bar->sidebarcount, 153);
    press(159.5f);
    EXPECT_FALSE(bar->isSidebarHiding);
    EXPECT_EQ(bar->sidebarcount, 2);
    world->step(33);
    EXPECT_FLOAT_EQ(x(), 0); // 35 frames of 4 pixels, the first with the press
    world->step(20);
    EXPECT_FLOAT_EQ(x(), bar->right);
    // Held presses keep the count at 1: the bar stays out of the way of a finger on it.
    world->pointerDown({40, 300});
    world->step(250);
    EXPECT_EQ(bar->sidebarcount, 1);
    EXPECT_FALSE(bar->isSidebarHiding);
    world->pointerUp({40, 300});
    world->step(98);
    EXPECT_FALSE(bar->isSidebarHiding);
    world->step();
    EXPECT_TRUE(bar->isSidebarHiding);
}

// A press while the bar slides out turns it round at once: the hide routine gives way, so the
// bar moves back 4 pixels every frame instead of standing still under both.
TEST_F(AutoHideTest, StartingOneRoutineStopsTheOther) {
    start(1);
    world->step(109); // 11 frames of hiding
    ASSERT_FLOAT_EQ(x(), -44);
    world->pointerDown({10, 300});
    world->step();
    world->pointerUp({10, 300});
    float last = x();
    EXPECT_FLOAT_EQ(last, -40);
    for (int i = 0; i < 10; ++i) {
        world->step();
        EXPECT_FLOAT_EQ(x(), last + 4) << i;
        last = x();
    }
    world->step(10);
    EXPECT_FLOAT_EQ(x(), 0);
    // And the other way: the next hide stops the show where it stands.
    bar->StartCoroutine(bar->show());
    EXPECT_FLOAT_EQ(x(), 0);
    bar->isSidebarHiding = true;
    bar->transform().setLocalPosition({-100, 0, 0});
    bar->StartCoroutine(bar->show());
    world->step(2);
    const float shown = x();
    bar->StartCoroutine(bar->hide());
    EXPECT_FLOAT_EQ(x(), shown - 4);
    world->step(3);
    EXPECT_FLOAT_EQ(x(), shown - 16);
}

} // namespace
