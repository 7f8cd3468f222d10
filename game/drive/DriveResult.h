#pragma once
// The last drive's outcome in one record, kept after the game scene has gone: how it was set
// up, how it ended and where each stop stood. The executable writes it out for --report.
#include "engine/core/Statics.h"
#include <string>
#include <vector>

namespace velmora::game {

class DriveResult {
  public:
    enum class Outcome { none, completed, failed, crashed, left };
    struct Stop {
        int station = 0;         // stopping mark stopped at, numbered in the direction of travel
        float distance = 0;      // metres from the mark
        int accuracy = 0;        // points 85-100
        int timeliness = 0;      // points 0-100
        int timeLeft = 0;        // seconds of the leg's allowance left on arrival
        int boarded = 0;         // figures that boarded at this stop
        int accuracyGrade = 0;   // 1 excellent, 2 good, 3 average
        int timelinessGrade = 0; // 1 early, 2 good (early), 3 perfect, 4 good (late), 5 late
    };

    static inline int gameType = 0; // 1 career, 2 quick mode
    static inline bool freeRoam = false;
    static inline int route = 0, train = 0, tier = 0, scenario = 0;
    static inline int startingStation = 0, endingStation = 0; // in the direction of travel
    static inline Outcome result = Outcome::none;
    static inline std::vector<Stop> stops;
    static inline int boarded = 0; // figures that boarded this drive

    // A figure reached a door of the player's train and boarded (at the last recorded stop).
    static void noteBoarded();

    // A new drive: the record is emptied and the menu's choice noted.
    static void begin();
    // The drive's set-up as the start sequence settled it.
    static void noteSetup();
    static void recordStop(const Stop& s);
    // The first end wins: a drive that failed and was then left stays failed.
    static void finish(Outcome o);
    static const char* outcomeName(Outcome o);
    // One JSON object, for reports: the record, the penalty counts, every message shown and the
    // success state of the stop evaluation.
    static std::string toJson();
    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "DriveResult", &DriveResult::resetStatics);
};

} // namespace velmora::game
