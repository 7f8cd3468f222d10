/*
 * Turns a finished drive into scores and stored career progress. ofLastDrive copies the figures
 * out of the drive's statics, and scoresOf and xpMeterCalculation then compute from their
 * arguments alone, without touching the store. debrief ties the steps together: it scores the
 * drive, stores the best score and completion, advances the meter and then looks for a tier to
 * open. That order matters, because the tier check reads the scenario states that completion has
 * just written. The other functions that write work through the preference declarations, which
 * check the range of each value.
 */
#include "game/frontend/CareerProgress.h"

#include "engine/core/Assert.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/PenaltyManager.h"

#include <algorithm>

namespace velmora::game {

namespace {
constexpr int speedWeight = 10, signalWeight = 30, stationWeight = 50, emBrakeWeight = 20;

// The bounds match the 3 tiers by 15 scenarios of the tierScenario and bestScore key families.
void assertScenario(int tier, int scenario) {
    VELMORA_ASSERT(tier >= 0 && tier <= 2 && scenario >= 0 && scenario <= 14, "no career scenario");
}
} // namespace

// Above level 0 the table rises by 100 every ten levels up to 60: level 10 needs 400, level 11
// needs 400 + 10 / 10 * 100 = 500. From level 61 on it is 1000.
int CareerProgress::maxXP(int level) {
    return MaxXPperLevel[static_cast<size_t>(std::clamp(level, 0, lastLevel))];
}

CareerProgress::DriveFigures CareerProgress::DriveFigures::ofLastDrive() {
    DriveFigures d;
    d.successState = CompletionManager::successState;
    d.startingStation = Game::startingStation;
    d.endingStation = Game::endingStation;
    d.stopsMade = static_cast<int>(DriveResult::stops.size());
    // std::copy does not check for room, so neither source array may hold more elements than the
    // 20 of the destination.
    std::copy(std::begin(CompletionManager::timeliness), std::end(CompletionManager::timeliness),
              d.timeliness.begin());
    std::copy(std::begin(CompletionManager::accuracy), std::end(CompletionManager::accuracy),
              d.accuracy.begin());
    d.totalPenalty = PenaltyManager::totalPenalty;
    d.speedP = PenaltyManager::speedP;
    d.signalP = PenaltyManager::signalP;
    d.stationP = PenaltyManager::stationP;
    d.brakeP = PenaltyManager::brakeP;
    return d;
}

CareerProgress::Scores CareerProgress::scoresOf(const DriveFigures& d) {
    Scores s;
    // The legs of the drive as driven: in free roam the line runs on to its last station, past
    // the last station chosen.
    const int legs = std::max(0, d.endingStation - d.startingStation);
    int timeliSum = 0, accuracySum = 0;
    // Held to the last array index, so a large station number cannot read past the 20 entries; the
    // divisor below stays the full leg count.
    const int last = std::min(d.endingStation, static_cast<int>(d.accuracy.size()) - 1);
    // The starting station earns no marks, so the sum begins one station later and has one entry
    // per leg. Stations 1 to 4 give three legs; timeliness 100, 80 and 90 at stations 2 to 4 gives
    // 270 / 3 = 90.
    for (int st = std::max(d.startingStation + 1, 0); st <= last; ++st) {
        timeliSum += d.timeliness[static_cast<size_t>(st)];
        accuracySum += d.accuracy[static_cast<size_t>(st)];
    }
    // Without a leg the three averages keep their 0, which also avoids a division by zero. Two
    // stops on three legs score 2 * 100 / 3 = 66, cut to a whole number.
    if (legs > 0) {
        // Stations actually stopped at: the target station would credit the leg still ahead.
        s.scenarioScore = std::clamp(d.stopsMade, 0, legs) * 100 / legs;
        s.timeliScore = timeliSum / legs;
        s.accuracyScore = accuracySum / legs;
    }
    s.finishScore = d.successState == 1 ? 100 : 0;
    s.penaltyScore = d.totalPenalty;
    s.totalScore = s.timeliScore + s.scenarioScore + s.finishScore + s.accuracyScore - s.penaltyScore;
    // These weighted figures do not enter totalScore, which subtracts totalPenalty as the penalty
    // manager counted it.
    s.speedTotal = d.speedP * speedWeight;
    s.signalTotal = d.signalP * signalWeight;
    s.stationTotal = d.stationP * stationWeight;
    s.emBrakeTotal = d.brakeP * emBrakeWeight;
    return s;
}

CareerProgress::XpMeter CareerProgress::xpMeterCalculation(int careerLevel, int previousTotal, int newTotal) {
    VELMORA_ASSERT(newTotal >= 0, "the meter counts no negative result");
    XpMeter m;
    // The stored level has no upper limit of its own, so it is clamped before it indexes the
    // table.
    m.careerLevel = std::clamp(careerLevel, 0, lastLevel);
    if (m.careerLevel == lastLevel) {
        // No level beyond the table: the last level's meter fills and stays full.
        m.previousTotal = std::min(previousTotal + newTotal, MaxXPperLevel[lastLevel]);
        return m;
    }
    // What is still missing to complete the level; reaching it exactly already levels up. At level
    // 1 (400 needed) with 350 collected, 120 points cover the missing 50, giving level 2 with 70
    // carried over.
    const int difference = MaxXPperLevel[static_cast<size_t>(m.careerLevel)] - previousTotal;
    if (newTotal < difference) {
        m.previousTotal = previousTotal + newTotal;
        return m;
    }
    m.careerLevel += 1;
    m.previousTotal = newTotal - difference;
    m.levelUp = true;
    return m;
}

void CareerProgress::saveScore(int tier, int scenario, int score) {
    assertScenario(tier, scenario);
    // A scenario without a stored score reads as 0, so a first result of 0 or less is not stored.
    if (prefs::bestScore.getInt(tier, scenario) < score) prefs::bestScore.setInt(tier, scenario, score);
}

void CareerProgress::completeScenario(int tier, int scenario) {
    assertScenario(tier, scenario);
    // Replaying a completed scenario stops here; otherwise each replay would open one more
    // scenario.
    if (prefs::tierScenario.getInt(tier, scenario) == 2) return;
    prefs::tierScenario.setInt(tier, scenario, 2);
    unlockScenario(tier, scenario);
}

// Searches forward from j and skips scenarios already open or completed. With 0 to 2 open,
// completing scenario 0 opens 3. When none from j on is locked, nothing is written.
void CareerProgress::unlockScenario(int i, int j) {
    assertScenario(i, j);
    for (; j <= 14; ++j)
        if (prefs::tierScenario.getInt(i, j) == 0) {
            prefs::tierScenario.setInt(i, j, 1);
            return;
        }
}

int CareerProgress::unlockTier() {
    int opened = 0;
    // The loop ends at the first opening, so a tier 2 opened now cannot lead on to tier 3 in the
    // same call.
    for (int k = 12; k <= 14 && opened == 0; ++k) {
        const int unlocked = prefs::tierUnlocked.getInt();
        if (unlocked == 1 && prefs::tierScenario.getInt(0, k) >= 1)
            opened = 2;
        else if (unlocked == 2 && prefs::tierScenario.getInt(1, k) >= 1)
            opened = 3;
        if (opened) prefs::tierUnlocked.setInt(opened);
    }
    // Copied even when no tier opened, so the menu state matches the store after each call.
    MenuScript::tierUnlocked = prefs::tierUnlocked.getInt();
    return opened;
}

CareerProgress::Toast CareerProgress::unlockToast(int tier) {
    const std::string n = std::to_string(tier);
    return {"TIER " + n + " UNLOCKED", "You have unlocked TIER " + n + " of Velmora."};
}

CareerProgress::Debriefing CareerProgress::debrief(int gameType, const DriveFigures& d, int tier,
                                                   int scenario) {
    Debriefing r;
    r.scores = scoresOf(d);
    const bool career = gameType == 1;
    const bool success = d.successState == 1;
    if (success) {
        if (career) saveScore(tier, scenario, r.scores.totalScore);
        // A negative total counts here too; only the display stops at 0.
        prefs::totalXPValue.setInt(prefs::totalXPValue.getInt() + r.scores.totalScore);
        if (career) completeScenario(tier, scenario);
    }
    // A career drive that failed still feeds the meter, with a negative total counted as 0 to meet
    // the meter's precondition; the total experience above grows by successful drives only.
    if (career) {
        r.meter = xpMeterCalculation(prefs::careerLevel.getInt(), prefs::previousTotal.getInt(),
                                     std::max(r.scores.totalScore, 0));
        prefs::previousTotal.setInt(r.meter.previousTotal);
        prefs::careerLevel.setInt(r.meter.careerLevel);
        r.tierOpened = unlockTier();
    } else if (success) {
        prefs::playMeterValue.setInt(prefs::playMeterValue.getInt() + 1);
    }
    r.playMeterValue = prefs::playMeterValue.getInt();
    return r;
}

} // namespace velmora::game
