#pragma once
// Owns the view number and places the main camera for it. For now two kinds of placement: the
// cab view at the first car's "CamPos0" and a chase view that follows an anchor of the train
// (every outside view uses it with its own distance and height); the station view circles the
// station's anchor. Look-around, orbit by touch, pinch zoom and the signal view's own placement
// come with the cameras.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/drive/DriveOrder.h"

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

    // ---- called by the hub, the cab and the stop evaluation
    void Initialize();
    void camSwitch();
    void camRepos();
    void setStationCam();
    void checkIfSelected();

    void LateUpdate() override; // the follow placement
    int executionOrder() const override { return DriveOrder::readers; }

  private:
    enum class Mode { none, cab, follow, orbit };
    Mode mode_ = Mode::none;
    Ref<GameObject> target_;
    float distance_ = 0, height_ = 0, pitch_ = 20;
    int switching_ = 0; // guards a cycle in which no view is admitted
    static bool needsOpenAir(int view);
    static int cycleKey(int view);
};

} // namespace velmora::game
