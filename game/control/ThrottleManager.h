#pragma once
// Turns the driver's finger on the HUD levers into the train's speed. Each frame it moves the
// lever pictures, derives a target speed from the lever positions and lets the applied speed
// approach it at a rate that falls as the train gets faster. The applied speed (0-50, metres
// per second along the spline) is what moves every car. It also makes the HUD's whole-number
// speed and limit, and runs the emergency brake.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/control/ThrottleModel.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class ThrottleManager : public Component {
  public:
    bool initialized = false;
    Ray r;                           // HUD camera ray through the pointer, renewed each frame
    RaycastHit hitinfo;              // result of the ray cast on press
    Ref<GameObject> acceleration;    // "Acceleration": the bar whose vertical scale shows the throttle
    Ref<GameObject> shaft;           // "Shaft": the throttle lever, turned about x
    Ref<GameObject> accCollider;     // "AccCollider": the throttle's touch area
    Ref<GameObject> brake;           // "Brake": the brake lever group, advanced braking only
    Ref<GameObject> brakeShaft;      // "BrakeShaft": the brake lever, turned about x
    Ref<GameObject> brakeCollider;   // "brakeCollider": the brake's touch area
    int speed = 0;                   // speed as shown, in the chosen unit
    int limit = 0;                   // limit in force as shown, in the chosen unit
    bool inputFlag = false;          // the throttle follows the finger (or code moves its picture)
    bool binputFlag = false;         // the brake follows the finger
    bool emergencyBrake = false;     // an emergency stop is running
    float scaleToAngle = 0;          // last lever angle computed
    ThrottleModel model;             // the applied-speed law and the levers' drag scales
    float posFactor = 0;             // rate factor of the last ordinary frame
    Vector2 initPos{0}, binitPos{0}; // where the throttle or brake drag began
    float upperSpeedLimit = 100;     // full scale of both counters
    float appliedSpeed = 0;
    float trainSpeed = 0;                         // target the applied speed approaches
    float diff = 0, bdiff = 0;                    // last drag offsets
    float oldAccCounter = 0, oldBrakeCounter = 0; // counters at the start of the drag
    float accCounter = 0, brakeCounter = 0;
    float accCounterTranslation = 0, brakeCounterTranslation = 0; // counters / upperSpeedLimit
    Vector3 point1{0};                                            // unused
    float riskValue = 0, riskLimit = 0;                           // unused

    // ---- called by the hub
    void Initialize();
    // ---- bound to the cab's emergency-brake button
    void onEmergencyBrake();

    void Update() override;
    int executionOrder() const override { return DriveOrder::throttle; }

    void shaftMovement();
    // The throttle bar, lever and read-out as the counter stands.
    void showThrottle();
    // One frame of the applied-speed law; an emergency stop that ends here costs its penalty.
    void speedChange();
    // Keeps both counters on their levers' scales; the brake never falls below 1.
    void limitAccCounter();
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};

} // namespace velmora::game
