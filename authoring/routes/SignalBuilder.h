#pragma once
// The line-side signals of both directions, "SignalForward" + 1-18 and "SignalReverse" + 1-18,
// beside their track at the data's positions. Each renderer's second material is the lamp face
// whose texture shows the aspect.
#include "authoring/routes/TrackLayout.h"

namespace velmora {
class GameObject;
class SplineGroup;
} // namespace velmora

namespace velmora::authoring {

class SignalBuilder {
  public:
    static constexpr float kSideDistance = 2.9f; // track centre to mast

    explicit SignalBuilder(const TrackLayout& layout);
    GameObject* build(GameObject* parent, const SplineGroup& main) const;

  private:
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
