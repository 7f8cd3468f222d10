/*
 * Sets the menu's selection statics back to nothing chosen and locked, when the registered session
 * reset runs.
 */
#include "game/frontend/MenuScript.h"

namespace velmora::game {

void MenuScript::resetStatics() {
    gameType = loadedScene = menuState = previousState = menuEntry = tierUnlocked = 0;
    dependency = Dependency::locked;
    routeCount = trainCount = trainPage = carCount = fromCount = toCount = weatherCount = timeCount =
        roamCount = 0;
}

} // namespace velmora::game
