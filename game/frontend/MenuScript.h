#pragma once
// The menu's controller. For now only the menu selection state: the player's choices that travel
// from the menu into the game scene and back, kept in statics that survive scene loads.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

#include <string_view>

namespace velmora::game {

// Lock state of the tier, train or route the current screen offers.
enum class Dependency { locked = 0, downloadable = 1, playable = 2 };

class MenuScript : public Component {
  public:
    // ---- menu selection state
    static inline int gameType = 0;      // 0 nothing chosen yet, 1 career, 2 quick mode
    static inline int loadedScene = 0;   // route of the drive being launched: scene "Route" + n
    static inline int menuState = 0;     // current screen 0-9
    static inline int previousState = 0; // screen to return to from the content store
    static inline int menuEntry = 0;     // 1: the menu is entered after a finished drive
    static inline int tierUnlocked = 0;  // copy of the stored "tierUnlocked"
    static inline Dependency dependency = Dependency::locked; // what Next may do on this screen
    // quick-mode choices
    static inline int routeCount = 0;   // route 1-3
    static inline int trainCount = 0;   // train 1-12
    static inline int trainPage = 0;    // train page 1-4
    static inline int carCount = 0;     // middle cars 1-5
    static inline int fromCount = 0;    // first station 1-6, forward numbering
    static inline int toCount = 0;      // last station 1-6, forward numbering
    static inline int weatherCount = 0; // weather 1-5
    static inline int timeCount = 0;    // time of day 1-5
    static inline int roamCount = 0;    // 1: free roam
    static constexpr int totalStations = 6;

    // Index 0 is never offered by the pickers.
    static constexpr std::string_view weatherName[6] = {"Blood Rain", "Clear", "Overcast",
                                                        "Fog",        "Rain",  "Thunderstorm"};
    static constexpr std::string_view timeNumber[6] = {"", "09:00", "12:00", "15:00", "18:00", "21:00"};
    static constexpr std::string_view timeName[6] = {"", "Morning", "Noon", "Afternoon", "Evening", "Night"};

    // clang-format off
    // Display names [route][direction][station], UTF-8. Station 0 is the depot, never offered;
    // direction 1 lists the stations from the other end (its station k is station 7 - k).
    static constexpr std::string_view stationName[4][2][7] = {
        {{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}},
        {{"Dockyard", "Madrid Atocha", "Calatayud", "Zaragoza-Delicias", "Lleida Pirineus", "Camp de Tarragona", "Barcelona Sants"},
         {"Dockyard", "Barcelona Sants", "Camp de Tarragona", "Lleida Pirineus", "Zaragoza-Delicias", "Calatayud", "Madrid Atocha"}},
        {{"Dockyard", "Munich", "Gröbenzell", "Olching", "Mammendorf", "Merring", "Augsburg"},
         {"Dockyard", "Augsburg", "Merring", "Mammendorf", "Olching", "Gröbenzell", "Munich"}},
        {{"Dockyard", "Milano Centrale", "Turin", "Modane", "Chambéry", "Lyon St Exupéry", "Paris-Gare de Lyon"},
         {"Dockyard", "Paris-Gare de Lyon", "Lyon St Exupéry", "Chambéry", "Modane", "Turin", "Milano Centrale"}},
    };
    // clang-format on

    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "MenuScript", &MenuScript::resetStatics);
};

} // namespace velmora::game
