/*
 * Settles the drive's weather and time indices: type 1 reads the career tables at the current tier
 * and scenario, any other type takes the menu's choice.
 */
#include "game/world/WeatherManager.h"

#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"

namespace velmora::game {

void WeatherManager::weatherInit(int type) {
    weatherIndex = type == 1 ? LevelManagement::weather[LevelManagement::tier][LevelManagement::scenario]
                             : MenuScript::weatherCount;
}

void WeatherManager::timeInit(int type) {
    timeIndex = type == 1 ? LevelManagement::time[LevelManagement::tier][LevelManagement::scenario]
                          : MenuScript::timeCount;
}

} // namespace velmora::game
