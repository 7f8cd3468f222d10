/*
 * Moves the control points of one spline, either to a sideways offset from another spline or onto
 * a ramp of heights, and rebuilds it so that its curve matches. Both steps log an error and return
 * without a change when a spline they need is missing. setObjects() overwrites whole points,
 * heights included, so a ramp from setHeight() lasts only if setHeight() runs after it.
 */
#include "authoring/routes/SplineItemPlacement.h"

#include "engine/core/Log.h"
#include "engine/spline/Spline.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace velmora::authoring {
namespace {

std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The right hand of a follower placed `metres` along `spline`, turned along it and upright as
// the drive's followers turn the cars.
Vector3 followerRight(const Spline& spline, float metres) {
    // Orientation is sampled by spline parameter, so the distance has to be converted first.
    return spline.GetOrientation(spline.DistanceToParameter(metres)) * Vector3(1, 0, 0);
}

} // namespace

void SplineItemPlacement::setHeight() {
    // The empty check also keeps the point count, the divisor below, from being zero.
    if (!resultSpline || resultSpline->controlPoints.empty()) {
        Log::error("setHeight: no result spline with control points");
        return;
    }
    auto& points = resultSpline->controlPoints;
    const float perHeight = (maxHeight - minHeight) / float(points.size());
    Log::info("perHeight: " + number(perHeight));
    for (int i = 0; i < int(points.size()); ++i) {
        float& y = points[size_t(i)].y;
        if (i < startPoint)
            y = minHeight;
        else if (i < endPoint)
            y = minHeight + perHeight * float(i - startPoint);
        else
            y = maxHeight;
    }
    resultSpline->Build();
}

void SplineItemPlacement::setObjects() {
    if (!sourceSpline || !resultSpline) {
        Log::error("setObjects: a source and a result spline are needed");
        return;
    }
    Spline& source = *sourceSpline;
    // The source is built on demand, since distances and orientations are read from it; if it is
    // still uninitialized afterwards, there is nothing to follow.
    if (!source.initialized()) source.Build();
    if (!source.initialized()) {
        Log::error("setObjects: the source spline has no control points");
        return;
    }
    auto& result = resultSpline->controlPoints;
    // With 12 result points and 10 source points, 10 are moved and the last 2 are reported.
    const size_t count = std::min(result.size(), source.controlPoints.size());
    if (count < result.size())
        Log::error("setObjects: the result spline has more control points than the source; the last " +
                   std::to_string(result.size() - count) + " stay where they are");
    for (size_t i = 0; i < count; ++i) {
        result[i] =
            source.controlPoints[i] + followerRight(source, source.DistanceAtControlPoint(int(i))) * ofset;
    }
    resultSpline->Build();
    Log::info("different Splines assigned");
}

} // namespace velmora::authoring
