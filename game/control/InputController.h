#pragma once
// The driving HUD: finds its texts and panels, keeps the speed and limit read-outs current,
// fits the HUD camera to the screen, pauses and resumes, switches to free roam and leaves the
// game scene for the menu.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

#include <string>

namespace velmora {
class Camera;
class Text;
} // namespace velmora

namespace velmora::game {

class AutoHide;

class InputController : public Component {
  public:
    Ref<Camera> CameraHUD;             // "Camera HUD"
    Ref<GameObject> buttonRegion;      // "ButtonRegion": the side bar of buttons
    Ref<GameObject> TextMenu;          // "textRegion": the message area
    Ref<GameObject> distanceLabelPack; // "nextStationLabel"
    Ref<GameObject> limitLabelPack;    // "speedLimitLabel"
    Ref<GameObject> loadingMenu;       // the loading screen
    Ref<GameObject> freeRoamExit;      // "freeRoamExit"
    Ref<Text> limitDistanceText;       // distance to the next speed limit
    Ref<Text> nextLimitText;           // the next speed limit
    Ref<Text> distanceText;            // distance to the next stopping mark (the hub writes it)
    Ref<Text> signalText;              // distance to the next signal
    Ref<Text> timeText;                // time allowance left
    Ref<Text> adTimeText;              // extra allowance at a red signal
    Ref<Text> accText;                 // throttle position
    Ref<Text> loadingText;             // the loading screen's text
    bool initialized = false;
    Ref<GameObject> textBottom; // "textBottom"
    Ref<GameObject> PauseMenu;  // "PauseMenu"
    int aspectRatio = 0;
    Ref<Text> trainSpeedText;   // "trainSpeedText"
    Ref<Text> currentLimitText; // "currentSpeedLimit"
    Ref<AutoHide> autoHide;     // the side bar's, on "ButtonRegion"
    // What was visible when the drive was paused: free-roam exit, door button, button region,
    // HUD camera, message area, reverse button.
    bool fr = false, db = false, br = false, gm = false, tm = false, rb = false;

    // The stop aid ("stopAid" option): the station card tells where the levers as they stand
    // bring the train to rest, against the stopping mark.
    bool stopAid = false;
    Ref<Text> stopAidText; // "stopAidText" in the station card

    static inline bool isOutPos = false; // the pointer was last held in the HUD's border band

    // The smallest screen the HUD is laid out for; the window refuses to be made smaller.
    static constexpr int minScreenWidth = 800;
    static constexpr int minScreenHeight = 600;

    static constexpr Color amber() { return Color::bytes(255, 207, 0, 255); }
    static constexpr Color red() { return Color::bytes(255, 0, 0, 255); }
    // The stop aid's rest point inside the 15 m stop window, and outside it.
    static constexpr Color stopAidInWindow() { return Color::bytes(134, 255, 0, 255); }
    static constexpr Color stopAidOutside() { return Color::bytes(176, 188, 206, 255); }

    // ---- engine callbacks
    void Awake() override; // the loading screen, which shows from the first frame
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    // ---- called by the hub and bound to HUD buttons
    void Initialize();
    void pauseCall();
    void exitToMenu(int k);
    void setFreeRoamActive();
    void aspectRatioInit();
    // Orthographic size of the HUD camera for a screen aspect (width / height).
    static float hudSizeFor(float aspect);
    // The stop aid's words for a rest point `metres` past the mark (negative: short of it);
    // empty `rests`: the levers keep the train moving.
    static std::string stopAidWords(bool rests, float metres);
    // The stop aid's reading for this frame, from the throttle as it stands.
    void showStopAid();

    static void resetStatics() { isOutPos = false; }

  private:
    Routine init();
    int fittedWidth_ = 0, fittedHeight_ = 0; // the screen the HUD camera was last fitted to

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "InputController", &InputController::resetStatics);
};

} // namespace velmora::game
