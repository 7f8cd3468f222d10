#pragma once
// Covered places: the route's zone volumes ("Bounds" with "Bound 1", "Bound 2" ... tagged
// "Tunnel", "Station" or anything else) tested against the main camera ten times a second. Under
// cover the rain around the camera gives way to the rain outside, the lightning pauses, tunnels
// and covered stations darken the ambient light and the camera manager learns that the view is
// in a tunnel. The test follows the camera, not the train: an outside view is where it stands.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace velmora {
class BoxCollider;
class Light;
} // namespace velmora

namespace velmora::game {

class BoundsManager : public Component {
  public:
    enum boundStates { tunnel = 0, station = 1, misc = 2, free = 3 };

    bool initialized = false;
    boundStates boundState = tunnel;      // zone of the camera at the last test
    bool itIsRaining = false;             // weather 4 (rain) or 5 (storm)
    bool itIsNight = false;               // weather 5 (storm)
    bool insideUG = false;                // the camera has been in a "Tunnel" volume this drive (latched)
    bool tunnelObjects = false;           // tunnel lighting is applied
    std::vector<Ref<BoxCollider>> bounds; // "Bound 1" ... in name order
    Ref<GameObject> rainParent;           // the rain around the camera (the weather's)
    Ref<GameObject> rainOutside;          // "RainOutside": rain beyond the cover, seen from inside
    Ref<Light> dirLight;                  // the scene's "Directional light"
    bool rainDomeFlag = true;             // set again by the weather for rain and storm; nothing reads it
    Color origColor;                      // the ambient light once weather and hour were applied
    int checks = 0;                       // zone tests run so far (one per 0.1 s)

    static constexpr float kCheckInterval = 0.1f;
    // Tunnel lighting's ambient on the lines whose tunnels are unlit.
    static constexpr Color kTunnelAmbient = Color::bytes(20, 20, 20, 255);
    // The orbit's highest pitch once the drive has been underground.
    static constexpr float kUndergroundOrbitPitchMax = 5;

    // ---- started by the hub, after the weather and the hour
    Routine Initialize();

    // ---- the zone test and what it switches
    Routine boundCheck();
    void restartCheck();
    void ReinitBounds(boundStates zone);
    void rainStatus(bool on);
    void tunnelStatus(bool on);
    void insideUGStation();

    // The kind a volume's tag gives.
    static boundStates kindOf(const std::string& tag);
    // The first volume, in name order, holding the point; `free` when none does.
    boundStates zoneAt(Vector3 world) const;
    // A point over the floor of a tunnel or a covered station but above its ceiling (inside the
    // hill, on the roof) comes down to `clearance` under the ceiling; any other point stays.
    Vector3 underCover(Vector3 world, float clearance) const;
    // With `target` in a tunnel, `camera` brought inside that tube's walls and vault (`clearance`
    // from them); along the tube it stays where it is. Otherwise `camera` as it is.
    Vector3 insideTubeOf(Vector3 target, Vector3 camera, float clearance) const;

  private:
    void setLightning(bool on) const;
    bool lightningOn() const;
    // What entering took away, given back on leaving.
    bool lightningBefore_ = false;
    bool dirLightBefore_ = true;
};

} // namespace velmora::game
