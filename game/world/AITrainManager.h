#pragma once
// Other trains on the neighbouring track. For now no AI train runs; spawning, their stops and
// their doors come with the AI trains.
#include "engine/core/Component.h"

namespace velmora::game {

class AITrainManager : public Component {
  public:
    bool initialized = false;
    // ---- called by the hub
    void Initialize() { initialized = true; }
};

} // namespace velmora::game
