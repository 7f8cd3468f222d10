#include "tests/game/GameTestSupport.h"

#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/frontend/MenuScript.h"

namespace velmora::gametest {

void resetGameStatics() {
    game::MenuScript::resetStatics();
    game::LevelManagement::resetStatics();
    game::Game::resetStatics();
    game::SplineWalker::resetStatics();
    game::DriveResult::resetStatics();
}

} // namespace velmora::gametest
