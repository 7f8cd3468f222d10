#pragma once
// The driving HUD: finds its texts and panels, keeps the speed and limit read-outs current,
// fits the HUD camera to the screen, pauses and resumes, switches to free roam and leaves the
// game scene for the menu.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

namespace velmora {
class Camera;
class Text;
} // namespace velmora

namespace velmora::game {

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
    // What was visible when the drive was paused: free-roam exit, door button, button region,
    // HUD camera, message area, reverse button.
    bool fr = false, db = false, br = false, gm = false, tm = false, rb = false;

    static inline bool isOutPos = false; // the pointer was last held in the HUD's border band

    static constexpr Color amber() { return Color::bytes(255, 207, 0, 255); }
    static constexpr Color red() { return Color::bytes(255, 0, 0, 255); }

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

    static void resetStatics() { isOutPos = false; }

  private:
    Routine init();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "InputController", &InputController::resetStatics);
};

} // namespace velmora::game
