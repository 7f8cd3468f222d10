#pragma once
// Scores each completed stop for accuracy and timeliness, runs the station stop itself (station
// view, result messages, doors, departure) and ends the drive. The results stay readable after
// the game scene has gone: the debriefing reads them.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class CompletionManager : public Component {
  public:
    static inline int accuracyScore = 0;   // last stop: 1 excellent, 2 good, 3 average
    static inline int timelinessScore = 0; // 1 early, 2 good (early), 3 perfect, 4 good (late), 5 late
    static inline int successState = 0;    // 1 completed, 0 otherwise
    static inline int timeliness[20] = {}; // timing points 0-100 per station
    static inline int accuracy[20] = {};   // accuracy points 85-100 per station
    static inline bool stoppedOnce = false;
    static inline bool loadPeople = false;   // passengers walk to and from the train now
    static inline bool timeSpinFlag = false; // the spare time is being counted down on screen
    static inline bool finalStation = false; // the stop just completed is the drive's last

    // Grade and points of an arrival with `timeLeft` seconds of the allowance to spare.
    struct Timeliness {
        int score, message, points;
    };
    static Timeliness timelinessFor(float timeLeft);
    static int accuracyGrade(int points);
    // Accuracy points of a stop `distance` metres from the mark.
    static int accuracyFor(float distance) { return 100 - static_cast<int>(distance); }

    int executionOrder() const override { return DriveOrder::readers; }

    // ---- called by the hub
    void Initialize();
    void accuracyCheck();
    void timeliCheck();
    Routine stopRoutine();
    // ---- end of the drive: 1 completed, 2 failed, 3 crashed
    void endGame(int state);
    Routine TimeSpin();

    static void resetStatics();

  private:
    void clearForDeparture();
    void showDriveHud(bool on);

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "CompletionManager", &CompletionManager::resetStatics);
};

} // namespace velmora::game
