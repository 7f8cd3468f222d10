#pragma once
// Counts the four kinds of penalty of a drive and their total.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace velmora::game {

class PenaltyManager : public Component {
  public:
    static inline int speedP = 0;   // kind 3, 10 points: above the limit for 5 s
    static inline int signalP = 0;  // kind 1, 30 points: a red signal passed
    static inline int brakeP = 0;   // kind 4, 20 points: an emergency stop
    static inline int stationP = 0; // kind 2, 50 points: a station missed
    static inline int totalPenalty = 0;

    // ---- called by the hub
    void Initialize();
    // One penalty of `kind` (1 signal, 2 station, 3 speed, 4 emergency brake).
    void setPenalty(int kind);

    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "PenaltyManager", &PenaltyManager::resetStatics);
};

} // namespace velmora::game
