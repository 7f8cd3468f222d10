#pragma once
// Weather and time of day of the drive: settles which apply (the career table, the menu's choice or
// a forced value from the command line) and puts them into the scene once at the start: the sky,
// the fog, the ambient light, the sun's angle and strength, the tint of the trees, and in rain or
// a storm the rain around the camera with its sound and the storm's lightning.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/render/Material.h"

#include <vector>

namespace velmora {
class Light;
}

namespace velmora::game {
class Lightning;
}

namespace velmora::game {

// One row per weather (1 clear ... 5 thunderstorm; row 0 changes nothing).
struct WeatherLook {
    bool skyDome;     // the grey cloud sky replaces the route's blue one
    bool fog;         // thick fog instead of the route's distance haze
    float fogDensity; // exponential
    bool dullSun;     // the sun behind clouds: weaker light, darker trees
};
inline constexpr WeatherLook kWeatherLooks[6] = {
    // sky dome, fog, density, dull sun
    {false, false, 0, false},    // 0 no effect
    {false, false, 0, false},    // 1 clear
    {true, false, 0, true},      // 2 overcast
    {true, true, 0.008f, false}, // 3 fog
    {true, false, 0, true},      // 4 rain
    {true, false, 0, true},      // 5 thunderstorm
};

// One row per time of day (1 09:00 ... 5 21:00; row 0 changes nothing). A tree grey of -1 keeps
// the trees as they are. The sun's colour and, in clear weather, the sky's horizon give the hour its
// light: low morning and evening suns are warm, the noon sun white; a horizon alpha of 0 keeps the
// route's own sky.
struct TimeLook {
    bool sets;
    float sunAngle; // degrees about x
    float sunIntensity;
    int treeGrey;
    Color sunColor;
    Color skyHorizon;
};
inline constexpr TimeLook kTimeLooks[6] = {
    // sets, sun angle, intensity, tree grey, sun colour, clear sky's horizon
    {false, 0, 0, -1, Color::bytes(255, 255, 255), Color::bytes(0, 0, 0, 0)},         // 0 no effect
    {true, 45, 0.5f, -1, Color::bytes(255, 238, 214), Color::bytes(0, 0, 0, 0)},      // 1 morning 09:00
    {true, 90, 0.45f, -1, Color::bytes(255, 255, 255), Color::bytes(0, 0, 0, 0)},     // 2 noon 12:00
    {true, 135, 0.55f, -1, Color::bytes(255, 246, 230), Color::bytes(0, 0, 0, 0)},    // 3 afternoon 15:00
    {true, 180, 0.4f, 200, Color::bytes(255, 178, 118), Color::bytes(246, 170, 120)}, // 4 evening 18:00
    {true, -10, 0.4f, 25, Color::bytes(255, 255, 255), Color::bytes(0, 0, 0, 0)},     // 5 night 21:00
};
// Clouds spread the light: the sun behind them is white whatever the hour.
inline constexpr Color kCloudSunColor = Color::bytes(255, 255, 255);

// Behind clouds (overcast, rain, thunderstorm) by day.
inline constexpr float kDullSunIntensity = 0.3f;
inline constexpr int kDullTreeGrey = 70;
// The start of every drive, before the weather.
inline constexpr Color kStartAmbient = Color::bytes(100, 100, 100);
inline constexpr Color kNightFogColor = Color::bytes(15, 15, 15);
// The cloud sky (zenith, horizon) and the night sky.
inline constexpr Color kCloudZenith = Color::bytes(128, 134, 142);
inline constexpr Color kCloudHorizon = Color::bytes(178, 182, 188);
inline constexpr Color kNightZenith = Color::bytes(4, 7, 18);
inline constexpr Color kNightHorizon = Color::bytes(18, 24, 40);

class WeatherManager : public Component {
  public:
    bool initialized = false;
    int weatherIndex = 1; // 1 clear ... 5 thunderstorm
    int timeIndex = 1;    // 1 09:00 ... 5 21:00
    // The rain and the storm (authored, hidden until the weather shows one): each with its loop
    // on an audio source and the child "FX_Rain2", the rain falling right around the camera.
    Ref<GameObject> Rain, Storm;
    Ref<GameObject> overheadRain;  // the shown effect's "FX_Rain2"; the camera views show and hide it
    Light* dirLight = nullptr;     // the sun: the light of "Directional light"
    std::vector<MaterialPtr> tree; // the tree materials, tinted grey by the time and the weather

    // Forced from the command line for the next drives: 1-5, 0 leaves the choice to the scenario or
    // the menu.
    static inline int forcedWeather = 0;
    static inline int forcedTime = 0;
    static void resetStatics() { forcedWeather = forcedTime = 0; }
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "WeatherManager", &WeatherManager::resetStatics);

    // ---- written by the zones (BoundsManager) as they switch the rain objects
    bool cameraRain = true;   // the rain around the camera shows (off while it is under cover)
    bool outsideRain = false; // the rain beyond the cover shows, seen from inside a covered place

    // The sun's flashes ("Directional light"'s Lightning): on for a storm, paused by the zones
    // under cover. Null without a sun.
    Lightning* lightning() const;

    // ---- called by the hub, in this order
    void Initialize();
    void weatherInit(int type);
    void timeInit(int type);

    // Every tree material to grey level 70, 200 or 25 for index 0, 4 or 5; other indices do nothing.
    void AdjustTreeBrightness(int index);

  private:
    void setTreeGrey(int grey);
    MaterialPtr daySky_; // the route's own sky, kept for clear weather
};

} // namespace velmora::game
