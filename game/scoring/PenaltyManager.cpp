/*
 * Keeps the penalty counters in statics and derives the total from them after each change.
 */
#include "game/scoring/PenaltyManager.h"

namespace velmora::game {

void PenaltyManager::Initialize() {
    resetStatics();
}

void PenaltyManager::setPenalty(int kind) {
    switch (kind) {
    case 1:
        ++signalP;
        break;
    case 2:
        ++stationP;
        break;
    case 3:
        ++speedP;
        break;
    case 4:
        ++brakeP;
        break;
    default:
        return;
    }
    // Recomputed in full: two speed penalties and one signal give 20 + 30 = 50.
    totalPenalty = 10 * speedP + 30 * signalP + 20 * brakeP + 50 * stationP;
}

void PenaltyManager::resetStatics() {
    speedP = signalP = brakeP = stationP = totalPenalty = 0;
}

} // namespace velmora::game
