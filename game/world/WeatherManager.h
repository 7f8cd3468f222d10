#pragma once
// Weather and time of day of the drive. For now it settles which weather and time apply (from
// the career table or the menu's choice); the sky, fog, rain, lights and lightning come with
// the weather.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace velmora::game {

class WeatherManager : public Component {
  public:
    bool initialized = false;
    int weatherIndex = 1; // 1 clear ... 5 thunderstorm
    int timeIndex = 1;    // 1 09:00 ... 5 21:00
    Ref<GameObject> overheadRain;

    // ---- called by the hub
    void Initialize() { initialized = true; }
    void weatherInit(int type);
    void timeInit(int type);
};

} // namespace velmora::game
