#pragma once
// Owns the view number and places the main camera for it: the cab view at the first car's
// "CamPos0" with the look-around, three chase views that follow anchors of the train, the view
// from the next signal, the overhead view, the orbit around the engine and the station view
// orbiting the station's "StopCam" point. Pinch (or the mouse wheel) zooms the two nearest views.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"
#include "game/world/CamRotate.h"
#include "game/world/MouseOrbit.h"
#include "game/world/SmoothFollow.h"

#include <optional>
#include <string_view>

namespace velmora {
class Camera;
}

namespace velmora::game {

class CameraManager : public Component {
  public:
    bool initialized = false;
    static constexpr std::string_view path[2] = {"A", "C"}; // station anchors by direction
    bool signalCamFlag = false;                             // set by the signals at every signal passed
    bool insideTunnel = false;                              // written by the zones
    Ref<Camera> mainCamera;                                 // "Main Camera"
    int train = 0, spline = 0;                              // given by the hub
    int camCount = 0;                                       // the current view; 6 is the station view
    Ref<GameObject> FirstCar;                               // given by the train assembly
    Ref<GameObject> camPos0;                                // cab anchor "CamPos0" -> "CamPos0Main"
    float perspectiveZoomSpeed = 0.3f;
    Ref<GameObject> camPos1, camPos2; // "CamPos1Main", "CamPos2Main"
    Ref<GameObject> camPos3;          // "CamPos3Main"
    Ref<GameObject> stopCamPos[7];    // "StopCam" + path + n, n = 1..6
    SmoothFollow smoothFollow;
    SmoothLookAt smoothLookAt;
    CamRotate camRotate;
    MouseOrbit mouseOrbit;

    // The view the next drive starts in instead of the stored one (the command line's
    // --camera); the station view is then held until the camera button is pressed.
    static inline std::optional<int> startView;
    // Views as the options list them, 1 to 8: cab, close chase, chase, rear chase, signal,
    // overhead, orbit, station. Empty for any other number.
    static std::optional<int> viewOfNumber(int number);
    static constexpr float kMinFov = 30, kMaxFov = 60;
    // The chase view stands this much higher than its anchor, so that it looks down on the
    // front of the train rather than over it.
    static constexpr float kChaseRise = 3.5f;
    static constexpr float kWheelStep = 3; // degrees of field of view per wheel notch
    // Outside views under a station roof or in a tunnel stay this far below its ceiling.
    static constexpr float kRoofClearance = 0.6f;
    // Two fingers, each at `p` having moved by `d` this frame: spreading them zooms in.
    static float pinchZoom(float fov, Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1, float speed);
    // A wheel turn of `notches` (away from the player positive) zooms in.
    static float wheelZoom(float fov, float notches);
    // Whether the current view zooms: the cab and the close chase.
    bool zooms() const { return camCount == 0 || camCount == 1; }
    // Where the signal view stands for a signal at `signal`: the train is the way `towardsTrain`,
    // the signal's side of the line the way `outward`.
    static Vector3 signalViewPoint(Vector3 signal, Vector3 towardsTrain, Vector3 outward);

    // ---- called by the hub, the cab and the stop evaluation
    void Initialize();
    void camSwitch();
    void camRepos();
    void setStationCam();
    void checkIfSelected();

    void LateUpdate() override;
    int executionOrder() const override { return DriveOrder::readers; }

    static void resetStatics() { startView.reset(); }
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "CameraManager", &CameraManager::resetStatics);

  private:
    int switching_ = 0;        // guards a cycle in which no view is admitted
    int cycleFrom_ = 0;        // the view a press of the camera button started from
    bool holdStation_ = false; // the command line asked for the station view
    bool startAsked_ = false;  // the command line asked for another view
    float signalAt_ = 0;       // along the line: the signal the signal view stands at
    static bool needsOpenAir(int view);
    static int cycleKey(int view);
    void readInput();
    void place(); // the behaviours' work of one frame
    void keepUnderCover(Transform& cam) const;
};

} // namespace velmora::game
