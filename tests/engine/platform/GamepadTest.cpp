#include "engine/input/Gamepad.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/testing/HeadlessWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

struct ButtonRow {
    SDL_GameControllerButton sdl;
    KeyCode key;
};

// What each SDL controller button presses (SDL names an Xbox layout, whatever the pad).
const ButtonRow kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Tab},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PageUp},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PageDown},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::None},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::None},
    {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None}, // the system's own button
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::None},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, KeyCode::None},
    {SDL_CONTROLLER_BUTTON_MISC1, KeyCode::None},
    {SDL_CONTROLLER_BUTTON_INVALID, KeyCode::None},
};

using Events = std::vector<std::pair<KeyCode, bool>>;

class GamepadTest : public ::testing::Test {
  protected:
    GamepadTest() {
        Gamepad::resetStatics();
        keys.emit = [this](KeyCode k, bool down) { events.emplace_back(k, down); };
    }
    ~GamepadTest() override { Gamepad::resetStatics(); }
    Events take() { return std::exchange(events, {}); }
    GamepadKeys keys;
    Events events;
};

} // namespace

TEST_F(GamepadTest, EachSdlButtonPressesItsKey) {
    for (const ButtonRow& r : kButtons)
        EXPECT_EQ(SdlGamepads::keyForSdlButton(r.sdl), r.key) << SDL_GameControllerGetStringForButton(r.sdl);
    // Every button SDL names is one of ours, in SDL's order.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MISC1; ++b)
        EXPECT_EQ(int(SdlGamepads::buttonFromSdl(b)), b);
    // The game may change a row.
    Gamepad::keys[size_t(GamepadButton::X)] = KeyCode::O;
    EXPECT_EQ(SdlGamepads::keyForSdlButton(SDL_CONTROLLER_BUTTON_X), KeyCode::O);
}

TEST_F(GamepadTest, ButtonsPressAndReleaseOnceOverEveryPad) {
    keys.button(1, GamepadButton::A, true);
    keys.button(1, GamepadButton::A, true); // a repeated report changes nothing
    EXPECT_EQ(take(), (Events{{KeyCode::Return, true}}));
    // A second pad holding Up, then the first: one press; released when both let go.
    keys.button(2, GamepadButton::DpadUp, true);
    keys.button(1, GamepadButton::DpadUp, true);
    keys.button(2, GamepadButton::DpadUp, false);
    EXPECT_EQ(take(), (Events{{KeyCode::Up, true}}));
    keys.button(1, GamepadButton::DpadUp, false);
    EXPECT_EQ(take(), (Events{{KeyCode::Up, false}}));
    // B and Start both mean Escape: held by either, it stays down.
    keys.button(1, GamepadButton::B, true);
    keys.button(1, GamepadButton::Start, true);
    keys.button(1, GamepadButton::B, false);
    EXPECT_EQ(take(), (Events{{KeyCode::Escape, true}}));
    // Unplugged while holding A and Start: both let go.
    keys.removed(1);
    Events e = take();
    std::sort(e.begin(), e.end());
    EXPECT_EQ(e, (Events{{KeyCode::Escape, false}, {KeyCode::Return, false}}));
    keys.button(3, GamepadButton::X, true); // nothing by default
    EXPECT_TRUE(take().empty());
}

TEST_F(GamepadTest, TheLeftStickPressesArrowsPastItsDeadZone) {
    struct Step {
        float x, y; // y up
        Events expected;
    };
    const Step steps[] = {
        {0.2f, 0.1f, {}},                                              // resting: inside the dead zone
        {0.49f, 0, {}},                                                // just short of the press mark
        {0.5f, 0, {{KeyCode::Right, true}}},                           // the mark itself presses
        {0.4f, 0.1f, {}},                                              // between the marks: still held
        {0.34f, 0, {{KeyCode::Right, false}}},                         // below the release mark
        {0, 0.9f, {{KeyCode::Up, true}}},                              // up
        {0.95f, 0.6f, {{KeyCode::Up, false}, {KeyCode::Right, true}}}, // turned: one arrow at a time
        {-0.1f, -0.8f, {{KeyCode::Right, false}, {KeyCode::Down, true}}},
        {-0.7f, -0.2f, {{KeyCode::Down, false}, {KeyCode::Left, true}}},
        {0, 0, {{KeyCode::Left, false}}},
    };
    for (const Step& s : steps) {
        keys.stick(4, s.x, s.y);
        EXPECT_EQ(take(), s.expected) << s.x << ", " << s.y;
    }
    // The stick and the d-pad on the same arrow: released when both let go.
    keys.stick(4, 0, 1);
    keys.button(4, GamepadButton::DpadUp, true);
    keys.stick(4, 0, 0);
    EXPECT_EQ(take(), (Events{{KeyCode::Up, true}}));
    keys.button(4, GamepadButton::DpadUp, false);
    EXPECT_EQ(take(), (Events{{KeyCode::Up, false}}));
}

TEST_F(GamepadTest, AxisReadingsAndKeysReachInput) {
    EXPECT_EQ(SdlGamepads::axisValue(0), 0);
    EXPECT_EQ(SdlGamepads::axisValue(32767), 1);
    EXPECT_EQ(SdlGamepads::axisValue(-32768), -1);
    EXPECT_NEAR(SdlGamepads::axisValue(16384), 0.5f, 1e-4f);

    // With its own sink the pad's keys go to Input, as the keyboard's do.
    HeadlessWorld world;
    GamepadKeys pad;
    pad.button(0, GamepadButton::A, true);
    world.step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    pad.button(0, GamepadButton::A, false);
    world.step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
}
