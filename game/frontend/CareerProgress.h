#pragma once
// What the debriefing makes of a finished drive, without its screens: the scores, the experience
// and career level, the quick-mode count, best scores, completed and opened scenarios and the
// tier unlock, all kept in the stored preferences. The menu's debriefing and career screens call
// it and animate what it returns.
#include <array>
#include <string>

namespace velmora::game {

class CareerProgress {
  public:
    // Experience needed to complete each career level; level 0 needs none, so the first career
    // drive always reaches level 1.
    static constexpr int lastLevel = 240;
    static constexpr std::array<int, lastLevel + 1> MaxXPperLevel = [] {
        std::array<int, lastLevel + 1> t{};
        for (int level = 1; level <= lastLevel; ++level)
            t[level] = level <= 60 ? 400 + (level - 1) / 10 * 100 : 1000;
        return t;
    }();
    // The requirement of `level`; a level outside the table reads as its nearest end.
    static int maxXP(int level);

    // A finished drive as the debriefing reads it, stations in the hub's numbering (the first
    // station below the last).
    struct DriveFigures {
        int successState = 0; // 1 completed
        int startingStation = 0, endingStation = 0;
        int stopsMade = 0; // stations the train stopped at
        std::array<int, 20> timeliness{}, accuracy{};
        int totalPenalty = 0;
        int speedP = 0, signalP = 0, stationP = 0, brakeP = 0;
        // The drive just left: the hub's drive state and the scoring managers' statics.
        static DriveFigures ofLastDrive();
    };

    struct Scores {
        int scenarioScore = 0, finishScore = 0, timeliScore = 0, accuracyScore = 0, penaltyScore = 0;
        int totalScore = 0; // may be negative; the debriefing shows 0 then
        // penalty screen: each kind's count times its weight
        int speedTotal = 0, signalTotal = 0, stationTotal = 0, emBrakeTotal = 0;
    };
    static Scores scoresOf(const DriveFigures& d);

    // The career meter after a drive worth `newTotal` (0 or more) points: at most one level per
    // drive, the rest carried toward the next.
    struct XpMeter {
        int careerLevel = 0;
        int previousTotal = 0;
        bool levelUp = false;
    };
    static XpMeter xpMeterCalculation(int careerLevel, int previousTotal, int newTotal);

    // ---- stored progress
    // Stores `score` as the scenario's best when it beats the stored one.
    static void saveScore(int tier, int scenario, int score);
    // Marks the scenario completed and opens the first locked one after it.
    static void completeScenario(int tier, int scenario);
    static void unlockScenario(int i, int j);
    // Opens the next tier once the 13th scenario or a later one of the highest open tier is
    // open (ten completed), at most one tier per call; copies the result into the menu state.
    // Returns the tier just opened (2 or 3), or 0.
    static int unlockTier();
    struct Toast {
        std::string title, text;
    };
    static Toast unlockToast(int tier);

    // Everything a debriefing stores: best score, "totalXPValue", completion and the career
    // meter (career) or the quick-mode count (quick mode).
    struct Debriefing {
        Scores scores;
        XpMeter meter;          // career drives
        int playMeterValue = 0; // quick-mode drives completed, after this one
        int tierOpened = 0;     // 2 or 3 when this debriefing opened a tier
    };
    static Debriefing debrief(int gameType, const DriveFigures& d, int tier, int scenario);
};

} // namespace velmora::game
