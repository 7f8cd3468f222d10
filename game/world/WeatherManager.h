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

    // ---- written by the zones (BoundsManager) for the rain and the lightning to follow
    bool cameraRain = true;        // the rain around the camera shows (off while it is under cover)
    bool outsideRain = false;      // the rain beyond the cover shows, seen from inside a covered place
    bool lightningEnabled = false; // the storm's flashes may fire: the set-up turns them on for a storm,
                                   // the zones pause them under cover and give them back outside

    // ---- called by the hub
    void Initialize() { initialized = true; }
    void weatherInit(int type);
    void timeInit(int type);
};

} // namespace velmora::game
