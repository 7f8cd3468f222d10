#pragma once
// The overhead line: a mast with its cantilever every few tens of metres beside each track (one
// shared mesh), and the contact and messenger wires with droppers, zigzagging between the masts.
#include "authoring/routes/TrackLayout.h"

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class CatenaryBuilder {
  public:
    static constexpr float kContactHeight = 5.5f;
    static constexpr float kMastDistance = 3.3f; // track centre to mast

    explicit CatenaryBuilder(const TrackLayout& layout);
    GameObject* build(GameObject* parent) const; // "Catenary"
    // Side of the track its masts stand on (+1: the line's +x side).
    int mastSide(int track) const;

  private:
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
