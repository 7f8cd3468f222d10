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

    // ---- the drive as driven, for the debriefing's plot: metres along the travelled spline
    struct Sample {
        float time = 0;     // game seconds since the drive began to run
        float position = 0; // the train's front
        int speed = 0;      // as the HUD showed it, in the drive's unit
        int limit = 0;      // the limit in force, same unit
    };
    struct StationMark {
        int station = 0; // numbered in the direction of travel
        float position = 0;
    };
    struct SignalMark {
        int type = 0; // 0 station, 1 intermediate, 2 caution signal
        float position = 0;
    };
    static inline std::vector<Sample> samples;           // one per second of game time while the drive runs
    static inline std::vector<StationMark> stationMarks; // the drive's stations, first to last
    static inline std::vector<SignalMark> signalMarks;   // the signals of the travelled direction
    static inline bool kmph = true;                      // the unit of the samples
    // Each frame of a running drive, at game time `now`: a sample once a second has passed since
    // the last (the first at once); the first also notes the stations and signals.
    static void noteRunning(double now, float position, int speed, int limit);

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
    static inline double firstSampleAt_ = 0;
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "DriveResult", &DriveResult::resetStatics);
};

} // namespace velmora::game
