#pragma once
// A smooth curve through control points in world space (centripetal Catmull-Rom), with an
// arc-length table so that metres and the curve parameter convert both ways in O(log n).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace velmora {

enum class ClampMode { Clamp, Loop, PingPong };

class Spline : public Component {
public:
    // ---- authoring
    // Control points in world space; call Build() after changing them.
    std::vector<Vector3> controlPoints;
    // Arc-length table resolution: samples per metre of curve (at least 1 per segment).
    float samplesPerMetre = 0.5f;
    void Build();
    bool initialized() const { return initialized_; }

    // ---- queries; t is the curve parameter in [0, 1]
    float Length() const { return length_; }
    float DistanceToParameter(float metres) const;
    float ParameterToDistance(float t) const;
    Vector3 GetPosition(float t) const;
    Vector3 GetTangent(float t) const; // unit, in the direction of growing t
    Quaternion GetOrientation(float t, Vector3 up = {0, 1, 0}) const; // +Z along the tangent
    Vector3 GetPositionAtDistance(float metres) const { return GetPosition(DistanceToParameter(metres)); }
    Quaternion GetOrientationAtDistance(float metres) const { return GetOrientation(DistanceToParameter(metres)); }
    // Moves `distance` metres from `t` (negative goes back); the result obeys `mode` at the ends.
    // `direction` (+1 or -1) is flipped when ping-pong turns round.
    float MoveByDistance(float t, float distance, ClampMode mode, int* direction = nullptr) const;
    // Distance clamped/wrapped into [0, Length()] by the mode.
    float ClampDistance(float metres, ClampMode mode, int* direction = nullptr) const;

private:
    std::vector<float> tableT_, tableS_; // parameter and arc length at each sample
    float length_ = 0;
    bool initialized_ = false;
    Vector3 evaluateRaw(float t) const;
};

// Holds a route's splines as children, in order.
class SplineGroup : public Component {
public:
    std::vector<Ref<Spline>> splines;
    Spline* get(int i) const { return i >= 0 && i < int(splines.size()) ? splines[i].get() : nullptr; }
    // Splines of the children, in child order (called when the group is built).
    void CollectChildren();
};

} // namespace velmora
