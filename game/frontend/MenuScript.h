#pragma once
// The menu's controller. For now only the menu selection state: the player's choices that travel
// from the menu into the game scene and back, kept in statics that survive scene loads.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace velmora::game {

class MenuScript : public Component {
  public:
    // ---- menu selection state
    static inline int gameType = 0;      // 0 nothing chosen yet, 1 career, 2 quick mode
    static inline int loadedScene = 0;   // route of the drive being launched: scene "Route" + n
    static inline int menuState = 0;     // current screen 0-9
    static inline int previousState = 0; // screen to return to from the content store
    static inline int menuEntry = 0;     // 1: the menu is entered after a finished drive
    static inline int tierUnlocked = 0;  // copy of the stored "tierUnlocked"
    // quick-mode choices
    static inline int routeCount = 0;   // route 1-3
    static inline int trainCount = 0;   // train 1-12
    static inline int carCount = 0;     // middle cars 1-5
    static inline int fromCount = 0;    // first station 1-6, forward numbering
    static inline int toCount = 0;      // last station 1-6, forward numbering
    static inline int weatherCount = 0; // weather 1-5
    static inline int timeCount = 0;    // time of day 1-5
    static inline int roamCount = 0;    // 1: free roam

    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "MenuScript", &MenuScript::resetStatics);
};

} // namespace velmora::game
