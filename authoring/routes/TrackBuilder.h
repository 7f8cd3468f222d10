#pragma once
// The permanent way: ballast, sleepers and rails laid along every track in pieces a few hundred
// metres long, and the buffer stops at the ends of the splines.
#include "authoring/routes/TrackLayout.h"

namespace velmora {
class GameObject;
class SplineGroup;
} // namespace velmora

namespace velmora::authoring {

class TrackBuilder {
  public:
    static constexpr float kPieceLength = 250.0f;
    static constexpr float kSleeperSpacing = 0.6f;

    explicit TrackBuilder(const TrackLayout& layout);
    // "Track" with its pieces.
    GameObject* build(GameObject* parent) const;
    // "Buffer Stops": one at each end of each spline, facing the track, where the buffer limits
    // put them (a stop shared by both directions of a single track stands once).
    GameObject* buildBufferStops(GameObject* parent, const SplineGroup& main) const;

  private:
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
