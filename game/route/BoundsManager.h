#pragma once
// Covered zones (tunnels, underground stations). For now no zone is tracked; the zone boxes and
// their tests come with the zones.
#include "engine/core/Component.h"

namespace velmora::game {

class BoundsManager : public Component {
  public:
    bool initialized = false;
    // ---- started by the hub
    Routine Initialize();
};

} // namespace velmora::game
