/*
 * Checks what game code sees of queued input, frame by frame. Events wait in a queue and take
 * effect at a world.step(), after which the down, held and up states and the touch list are read.
 * A press and its release queued together are spread over two frames, so that neither edge is
 * lost. Order matters: each group of checks describes just the frame stepped before it.
 */
#include "engine/input/Input.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(InputTest, EdgesLastOneFrameAndAPressIsSeenBeforeItsRelease) {
    HeadlessWorld world;
    // Press and release queued together: the release waits a frame.
    Input::pointerDown({100, 200});
    Input::pointerUp({100, 200});
    world.step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch stays in the list for this one frame so its phase can be read; the next step
    // drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, DragMovesTheMouseTouchAndKeysHaveEdges) {
    HeadlessWorld world;
    Input::pointerDown({10, 10});
    world.step();
    Input::pointerMove({10, 60});
    world.step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 60));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 50));

    Input::tapKey(KeyCode::O);
    world.step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::O));
    world.step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
    EXPECT_FALSE(Input::GetKey(KeyCode::O));
}

TEST(InputTest, TwoFingerTouchesReportPhasesAndDeltas) {
    HeadlessWorld world;
    Input::queue({InputEvent::TouchDown, {100, 100}, 0, 1});
    Input::queue({InputEvent::TouchDown, {200, 100}, 0, 2});
    world.step();
    ASSERT_EQ(Input::touchCount(), 2);
    Input::queue({InputEvent::TouchMove, {90, 100}, 0, 1});
    Input::queue({InputEvent::TouchMove, {210, 100}, 0, 2});
    world.step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Finger 2 went from x 200 to 210. The last number in each event tells the fingers apart,
    // while GetTouch takes a place in the list.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
    Input::queue({InputEvent::TouchUp, {90, 100}, 0, 1});
    world.step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 2 keeps place 1 while the lifted finger is still listed.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    world.step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputTest, KeyNamesRoundTrip) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"Escape", KeyCode::Escape}, {"O", KeyCode::O},           {"c", KeyCode::C},
        {"F11", KeyCode::F11},       {"Alpha1", KeyCode::Alpha1}, {"1", KeyCode::Alpha1},
        {"Up", KeyCode::Up},         {"nonsense", KeyCode::None}};
    // A lower-case c is accepted, 1 is another name for Alpha1, and an unknown name gives None.
    for (auto [name, key] : cases)
        EXPECT_EQ(keyFromName(name), key) << name;
    EXPECT_EQ(keyFromName(keyName(KeyCode::PageDown)), KeyCode::PageDown);
}
