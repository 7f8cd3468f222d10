/*
 * Resets the game's registered static state through the shared Statics registry.
 */
#include "tests/game/GameTestSupport.h"

#include "engine/core/Statics.h"

namespace velmora::gametest {

void resetGameStatics() {
    Statics::resetAll();
}

} // namespace velmora::gametest
