/*
 * Reports the manager as initialized one frame after its routine starts.
 */
#include "game/route/BoundsManager.h"

namespace velmora::game {

Routine BoundsManager::Initialize() {
    co_await nextFrame();
    initialized = true;
}

} // namespace velmora::game
