#pragma once
// A tool of the route builder for splines that follow another: setObjects() moves every control
// point of `resultSpline` beside the same control point of `sourceSpline`, `ofset` metres to the
// right of a follower travelling the source (negative: to its left), so a second track runs
// beside the first; setHeight() ramps the heights of `resultSpline`'s control points from
// `minHeight` to `maxHeight` between `startPoint` and `endPoint`. The builder runs them as steps
// of its own while it makes a route, never during a drive.
namespace velmora {
class Spline;
}

namespace velmora::authoring {

class SplineItemPlacement {
  public:
    Spline* sourceSpline = nullptr;
    Spline* resultSpline = nullptr;
    float ofset = 5; // sideways, metres
    float minHeight = 0, maxHeight = 0;
    int startPoint = 0, endPoint = 0; // control-point indices of the ramp

    // Points below startPoint get minHeight, from startPoint to below endPoint minHeight plus
    // one rise per point past startPoint, the rest maxHeight; the rise is the height difference
    // over the number of control points. Only the heights change; the spline is rebuilt.
    void setHeight();
    // Result point i = source point i + the right-hand direction of a follower standing on the
    // source at that point's distance, times ofset; the spline is rebuilt. Result points without
    // a source point of their own stay where they are.
    void setObjects();
};

} // namespace velmora::authoring
