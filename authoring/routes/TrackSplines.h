#pragma once
// The route's splines: "Main Spline Group" with one spline per direction of travel, and
// "AI Spline Group" with the other trains' splines, each fitted to its exact length.
#include "authoring/routes/TrackLayout.h"

#include <functional>
#include <vector>

namespace velmora {
class GameObject;
class Spline;
} // namespace velmora

namespace velmora::authoring {

class TrackSplines {
  public:
    // Control points every this many metres along the track.
    static constexpr float kPointSpacing = 20.0f;
    // Fitted lengths are within this of their target.
    static constexpr float kLengthTolerance = 0.005f;

    TrackSplines(const RouteData& data, const TrackLayout& layout);

    GameObject* buildMain() const;
    GameObject* buildAi() const;

    // Control points of a track (TrackLayout's numbering) from `fromU` running `direction` (+1/-1), fitted so
    // that the built spline is `length` long. Public for tests. A track at one fixed distance from
    // direction 0's over the whole stretch is placed beside direction 0's spline by
    // SplineItemPlacement::setObjects.
    void fit(Spline& spline, int track, float fromU, int direction, float length) const;
    // Whether `track` keeps one offset from the line (`across`, metres to its +x side) from `fromU`
    // for `reach` metres running `direction`.
    bool fixedOffset(int track, float fromU, int direction, float reach, float& across) const;

  private:
    GameObject* group(const char* name, int count, const std::function<void(int, Spline&)>& fill) const;
    const RouteData& data_;
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
