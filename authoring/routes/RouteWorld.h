#pragma once
// Builds one route's world from its data file: the splines first (everything else is placed
// along them), then the track, stations and buffer stops, the camera, sun and sky, and the
// scenery root "Environment" with its pieces.
#include "authoring/routes/Alignment.h"
#include "authoring/routes/RouteData.h"
#include "authoring/routes/TrackSplines.h"

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class RouteWorld {
  public:
    explicit RouteWorld(int route);

    // Everything; returns the (inactive) "Environment" root.
    GameObject* build();
    GameObject* buildEnvironment() const;

    const RouteData& data() const { return data_; }
    const Alignment& alignment() const { return alignment_; }
    const TrackLayout& layout() const { return layout_; }
    const TrackSplines& splines() const { return splines_; }

  private:
    void buildStopper() const;
    void buildCameraAndSky() const;

    RouteData data_;
    Alignment alignment_;
    TrackLayout layout_;
    TrackSplines splines_;
};

} // namespace velmora::authoring
