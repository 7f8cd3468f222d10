#pragma once
// A smooth curve through control points in world space (centripetal Catmull-Rom), with an
// arc-length table so that metres and the curve parameter convert both ways in O(log n).
//
// The curve parameter t runs from 0 at the first control point to 1 at the last. It follows the
// centripetal knots (the square root of the distance between neighbouring points), so the curve
// is C1 in t as well as in metres, and t of control point i is its knot over the last knot.
// A spline whose last point repeats its first is closed: it joins smoothly at that point.
// t is a float: near the end of a 13 km spline one step of it is 0.8 mm of track, so a walker
// that carries its position from frame to frame best keeps it in metres.
//
// Degenerate input never crashes: consecutive repeated points and non-finite points are dropped
// by Build(). No usable point leaves the spline uninitialised with length 0 (queries answer 0
// and the origin); a single point gives an initialised spline of length 0 that is that point,
// with +Z as its tangent.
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
    Vector3 GetTangent(float t) const;                                // unit, in the direction of growing t
    Quaternion GetOrientation(float t, Vector3 up = {0, 1, 0}) const; // +Z along the tangent
    Vector3 GetPositionAtDistance(float metres) const { return GetPosition(DistanceToParameter(metres)); }
    Quaternion GetOrientationAtDistance(float metres) const {
        return GetOrientation(DistanceToParameter(metres));
    }
    // Moves `distance` metres from `t` (negative goes back); the result obeys `mode` at the ends.
    // `direction` (+1 or -1) is flipped when ping-pong turns round. The caller keeps the sign of
    // `distance` in step with `*direction` (distance = speed x time x direction), so a ping-pong
    // walker comes back on its next move.
    float MoveByDistance(float t, float distance, ClampMode mode, int* direction = nullptr) const;
    // Distance clamped/wrapped into [0, Length()] by the mode; ping-pong reflects at both ends
    // and flips `*direction` once per end it turned at.
    float ClampDistance(float metres, ClampMode mode, int* direction = nullptr) const;
    // Metres along the curve of control point `index` as given in `controlPoints` (a dropped
    // repeated point has its neighbour's distance); 0 when out of range.
    float DistanceAtControlPoint(int index) const;

    // Builds the table on creation when control points were authored but Build() was not called.
    void Awake() override;

  private:
    // One curve piece between two kept points: P(u) = ((a u + b) u + c) u + d for u in [0, 1].
    struct Segment {
        glm::dvec3 a, b, c, d;
    };
    std::vector<Segment> segments_;
    std::vector<double> knots_;     // parameter t at the start of each segment, and 1 at the end
    std::vector<int> pointSegment_; // kept point (segment start) of each authored control point
    // Samples of the arc-length table: parameter, arc length and ds/dt at each.
    std::vector<double> tableT_, tableS_, tableV_;
    struct SortedIndex {
        std::vector<int> first;
        double scale = 0;
        void build(const std::vector<double>& v);
        int find(const std::vector<double>& v, double x) const; // last index not above x, or -1
    };
    SortedIndex knotIndex_, tIndex_, sIndex_;
    Vector3 single_{0}; // the only point of a one-point spline
    float length_ = 0;
    bool initialized_ = false;

    double lengthAt(double t) const;
    double parameterAt(double metres) const;
    int segmentOf(double t, double& u) const;
    glm::dvec3 evaluateRaw(double t) const;
    glm::dvec3 derivativeRaw(double t) const; // dP/dt
};

} // namespace velmora

#include "engine/spline/SplineGroup.h"
