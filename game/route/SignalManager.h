#pragma once
// Follows the player's train from signal to signal along the line-side signals of its
// direction: shows the next signal's aspect and distance on the HUD, judges the train as it
// passes each one, holds it at a red signal and then clears it, keeps the line's intermediate
// and caution signals cycling between clear and stop, and checks the buffer stops at both ends
// of the track. Station signals are cleared by the stop evaluation once a stop is done.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/drive/DriveOrder.h"
#include "game/route/Signal.h"

#include <array>
#include <vector>

namespace velmora {
class Image;
}

namespace velmora::game {

class SignalManager : public Component {
  public:
    using state = Signal::state;
    static constexpr state green = Signal::green, yellow = Signal::yellow, red = Signal::red;

    Ref<GameObject> signalDisp;                 // the HUD signal panel ("SignalDisp")
    float trainPos = 0;                         // the train's front along the spline; written by the hub
    float signalDistance = 0;                   // current signal's place - trainPos
    int signalCounter = 0;                      // signal being approached (1-16)
    int startingStation = 0, endingStation = 0; // given by the hub
    bool ApproachingRedSignal = false;          // a caution signal was passed at yellow: stop expected
    bool ApproachingStation = false;            // the current signal's approach is announced (or needs none)
    bool CaughtInCaution = false;     // between a caution signal and its intermediate: the cycle holds
    bool stopTrain = false;           // a buffer collision was handled and the train is still there
    bool MissedStation = false;       // false while a station stop is pending
    bool withinHighSpeedZone = false; // set by the speed limits: the line's signals stay clear
    Ref<Image> signalLight;           // the HUD lamp "SignalLight"
    TexturePtr greenTexture, yellowTexture, redTexture; // the aspect textures (authored)
    // The HUD lamp's sprite by aspect (authored): its shape tells the aspect without its colour.
    TexturePtr lampSprites[3];

    // Slots 1-18: the signals of the drive's direction, found by name at the opening shot;
    // slots 0 and 19 stay empty.
    std::array<Ref<Signal>, 20> routeSignal{};
    std::vector<Ref<Signal>> interSignal, cautionSignal; // in route order, six of each

    // First signal to approach for each starting station.
    static constexpr int initCounter[7] = {0, 1, 4, 7, 10, 13, 15};

    // Buffer limits [route][direction]: the rear limit is tested against the train's tail when
    // it runs backwards, the front limit against its front when it runs forwards.
    struct BufferLimits {
        float rear, front;
    };
    // clang-format off
    static constexpr BufferLimits bufferLimits[4][2] = {
        {{0, 0},         {0, 0}},          // route 0: no check
        {{3, 12836.5f},  {30.88f, 12859.5f}}, // route 1: forward, reverse
        {{57.63f, 11890.3f}, {110.6f, 11934}},  // route 2
        {{48, 12785},    {77.3f, 12814}},     // route 3
    };
    // clang-format on

    static constexpr Color greenColor = Color::bytes(0, 255, 23, 255);
    static constexpr Color yellowColor = Color::bytes(255, 225, 60, 255);
    static constexpr Color redColor = Color::bytes(238, 19, 19, 255);
    // The HUD lamp's height per aspect (green, yellow, red), in the panel's own units ...
    static constexpr float signallightPos[3] = {135, -0.7317314f, 69.8f};
    // ... which span 136 units, where the HUD card's lamp column holds 40 pixels: the lamp's
    // local height is (signallightPos - kLampPosOrigin) * kLampPosScale.
    static constexpr float kLampPosOrigin = 67.13f, kLampPosScale = 40.0f / 135.7317f;
    Color signallightColor[3] = {};    // by aspect
    TexturePtr signalTextures[3] = {}; // by aspect

    // ---- called by the hub
    void Initialize();
    void openingShotSignal();
    // ---- called here and by the stop evaluation
    void ChangeSignalState(int counter, state s);
    void signalDisplay(bool on);
    void HUDsignalChange(int aspect);

    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    void bufferCheck();

    // ---- routines
    Routine StoppedAtRedLight();
    Routine IntermediateSignalRefresh();
    void restartCycle();

    // The HUD lamp's local height for an aspect.
    static float lampHeight(int aspect) { return (signallightPos[aspect] - kLampPosOrigin) * kLampPosScale; }

  private:
    void track();
    void passSignal(Signal& s);
    void crash();
    // Aspect and lamp face of one signal, without the HUD.
    void setAspect(Signal* s, state st);
    bool lastPassed_ = false; // the last signal the counter reaches has been judged
};

} // namespace velmora::game
