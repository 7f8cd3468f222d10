/*
 * Checks how the figures of a finished drive become scores, experience and career progress.
 * scoresOf turns DriveFigures into scores, xpMeterCalculation moves the level meter by a result,
 * and debrief joins these with the stored progress, where mode 1 is a career drive and mode 2 a
 * quick-mode drive. The score and level tests are pure calculations, while the CareerProgressTest
 * cases read and write preferences and the menu's tierUnlocked. Completions are stored before the
 * tier check runs, so the drive that reaches ten also opens the next tier.
 */
#include "game/frontend/CareerProgress.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/PenaltyManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace velmora;
using namespace velmora::game;

namespace {

using CP = CareerProgress;
using Figures = CP::DriveFigures;

// A drive from station 1 to station 4: three legs, stations 2 to 4 scored.
Figures threeLegs() {
    // The fields not set here must start at zero, since the "nothing done" row expects every score
    // to be 0.
    Figures d;
    d.startingStation = 1;
    d.endingStation = 4;
    return d;
}

// The order matches the columns of the rows below: scenario, finish, timeliness, accuracy,
// penalty, total.
auto scoreTuple(const CP::Scores& s) {
    return std::make_tuple(s.scenarioScore, s.finishScore, s.timeliScore, s.accuracyScore, s.penaltyScore,
                           s.totalScore);
}

TEST(CareerScoresTest, EachResultCountsInItsOwnScore) {
    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // only the figures its row is about.
        void (*set)(Figures&);
        int scenario, finish, timeli, accuracy, penalty, total;
    };
    // The total is the four scores less the penalty. Timeliness and accuracy are summed over
    // stations 2 to 4 and divided by the three legs in whole numbers: 85 / 3 gives 28, 3 / 3 gives
    // 1 and 2 / 3 gives 0. The starting station and those past the end do not count, and stops
    // beyond the number of legs add nothing.
    const Row rows[] = {
        {"nothing done", [](Figures&) {}, 0, 0, 0, 0, 0, 0},
        {"success", [](Figures& d) { d.successState = 1; }, 0, 100, 0, 0, 0, 100},
        {"success state other than 1", [](Figures& d) { d.successState = 2; }, 0, 0, 0, 0, 0, 0},
        {"every station stopped at", [](Figures& d) { d.stopsMade = 3; }, 100, 0, 0, 0, 0, 100},
        // Two stops of three: the leg still ahead is not credited; 200 / 3 cuts to 66.
        {"all but the last stop", [](Figures& d) { d.stopsMade = 2; }, 66, 0, 0, 0, 0, 66},
        {"one stop", [](Figures& d) { d.stopsMade = 1; }, 33, 0, 0, 0, 0, 33},
        {"more stops than legs", [](Figures& d) { d.stopsMade = 4; }, 100, 0, 0, 0, 0, 100},
        {"timeliness of the second station", [](Figures& d) { d.timeliness[2] = 100; }, 0, 0, 33, 0, 0, 33},
        {"timeliness of the last station", [](Figures& d) { d.timeliness[4] = 3; }, 0, 0, 1, 0, 0, 1},
        {"timeliness of the first station", [](Figures& d) { d.timeliness[1] = 100; }, 0, 0, 0, 0, 0, 0},
        {"timeliness past the last station", [](Figures& d) { d.timeliness[5] = 100; }, 0, 0, 0, 0, 0, 0},
        {"accuracy of the second station", [](Figures& d) { d.accuracy[2] = 85; }, 0, 0, 0, 28, 0, 28},
        {"accuracy of the last station", [](Figures& d) { d.accuracy[4] = 2; }, 0, 0, 0, 0, 0, 0},
        {"accuracy of the first station", [](Figures& d) { d.accuracy[1] = 100; }, 0, 0, 0, 0, 0, 0},
        {"penalty", [](Figures& d) { d.totalPenalty = 30; }, 0, 0, 0, 0, 30, -30},
        {"perfect drive",
         [](Figures& d) {
             d.successState = 1;
             d.stopsMade = 3;
             // The starting station 1 is left out because it is not scored; three stations at 100
             // over three legs give 100 each for timeliness and accuracy.
             for (int st : {2, 3, 4})
                 d.timeliness[st] = d.accuracy[st] = 100;
         },
         100, 100, 100, 100, 0, 400},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from fresh figures, so that nothing set by an earlier row carries over.
        Figures d = threeLegs();
        r.set(d);
        EXPECT_EQ(scoreTuple(CP::scoresOf(d)),
                  std::make_tuple(r.scenario, r.finish, r.timeli, r.accuracy, r.penalty, r.total));
    }
}

TEST(CareerScoresTest, EachPenaltyKindWeighsOnItsOwn) {
    struct Row {
        const char* kind;
        // Pointers to members let one loop set a single count and read its matching total for each
        // kind.
        int Figures::*count;
        int CP::Scores::*total;
        int weight;
    };
    const Row rows[] = {
        {"speed", &Figures::speedP, &CP::Scores::speedTotal, 10},
        {"signal", &Figures::signalP, &CP::Scores::signalTotal, 30},
        {"station", &Figures::stationP, &CP::Scores::stationTotal, 50},
        {"emergency brake", &Figures::brakeP, &CP::Scores::emBrakeTotal, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        Figures d = threeLegs();
        d.*r.count = 3;
        const CP::Scores s = CP::scoresOf(d);
        EXPECT_EQ(s.*r.total, 3 * r.weight);
        // The sum of all four totals equals the one under test, so the other three must be 0.
        // Three signal penalties, for example, give 90 in both places.
        EXPECT_EQ(s.speedTotal + s.signalTotal + s.stationTotal + s.emBrakeTotal, 3 * r.weight);
    }
}

TEST(CareerScoresTest, ADriveWithoutLegsScoresOnlyItsFinishAndPenalty) {
    Figures d;
    // Equal stations make zero legs, by which nothing can be divided. The stop, timeliness and
    // accuracy then score 0 even though they are set, and 100 for the finish less 20 leaves 80.
    d.startingStation = d.endingStation = 3;
    d.stopsMade = 1;
    d.timeliness[3] = d.accuracy[3] = 100;
    d.successState = 1;
    d.totalPenalty = 20;
    EXPECT_EQ(scoreTuple(CP::scoresOf(d)), std::make_tuple(0, 100, 0, 0, 20, 80));
}

TEST(CareerScoresTest, FreeRoamDividesByTheLegsDrivenToTheEndOfTheLine) {
    // Chosen 2 to 3, driven on to station 6: four legs, four stops.
    Figures d;
    // The divisor is 6 - 2 = 4 legs. The timeliness of stations 3 to 6 adds up to 400 and gives
    // 100; divided by the single leg chosen at first it would give 400.
    d.startingStation = 2;
    d.endingStation = 6;
    d.stopsMade = 4;
    for (int st = 3; st <= 6; ++st)
        d.timeliness[st] = d.accuracy[st] = 100;
    const CP::Scores s = CP::scoresOf(d);
    EXPECT_EQ(std::make_tuple(s.scenarioScore, s.timeliScore, s.accuracyScore),
              std::make_tuple(100, 100, 100));
}

TEST(CareerLevelTest, TheExperienceTableStepsEveryTenLevels) {
    // Both sides of each step are listed, so that a limit shifted by one level shows up: level 10
    // still needs 400 and level 11 needs 500.
    const std::pair<int, int> rows[] = {
        {0, 0},    {1, 400},  {10, 400}, {11, 500}, {20, 500}, {21, 600},  {30, 600},   {31, 700},
        {40, 700}, {41, 800}, {50, 800}, {51, 900}, {60, 900}, {61, 1000}, {239, 1000}, {240, 1000},
    };
    for (auto [level, xp] : rows) {
        SCOPED_TRACE(level);
        // The table is indexed directly here, so the rows must stay within levels 0 to 240; maxXP
        // also accepts levels outside it.
        EXPECT_EQ(CP::MaxXPperLevel[static_cast<size_t>(level)], xp);
        EXPECT_EQ(CP::maxXP(level), xp);
    }
    EXPECT_EQ(CP::MaxXPperLevel.size(), 241u);
    // Levels above the table use its last entry, and negative ones need 0 like level 0.
    EXPECT_EQ(CP::maxXP(241), 1000);
    EXPECT_EQ(CP::maxXP(100000), 1000);
    EXPECT_EQ(CP::maxXP(-1), 0);
}

TEST(CareerLevelTest, TheMeterGainsAtMostOneLevelAndStopsAtTheLast) {
    struct Row {
        const char* what;
        // Level and carried experience before the drive, then the experience it earned.
        int level, previous, result;
        int newLevel, newPrevious;
        bool levelUp;
    };
    // The result is added to the carried amount, and once the sum reaches the level's need that
    // need is taken off: 350 + 80 = 430 less 400 gives level 2 with 30. Only one level is gained
    // per call, so 5000 at level 1 leaves 4600 on level 2. Level 240 never rises and caps its
    // amount at 1000. Stored levels outside the table are first brought to 0 or 240.
    const Row rows[] = {
        {"level 0 needs nothing", 0, 0, 0, 1, 0, true},
        {"level 0 carries the whole result", 0, 0, 250, 1, 250, true},
        {"just short", 1, 350, 49, 1, 399, false},
        {"exactly the rest", 1, 350, 50, 2, 0, true},
        {"level-up with overflow", 1, 350, 80, 2, 30, true},
        {"last level of 400", 10, 0, 400, 11, 0, true},
        {"first level of 500", 11, 0, 499, 11, 499, false},
        {"last level of 900", 60, 100, 800, 61, 0, true},
        {"first level of 1000", 61, 999, 1, 62, 0, true},
        {"an overflow beyond the next level carries on", 1, 5000, 0, 2, 4600, true},
        {"into the last level", 239, 990, 30, 240, 20, true},
        {"the last level fills and stays", 240, 990, 30, 240, 1000, false},
        {"the last level takes any result", 240, 0, 5000, 240, 1000, false},
        {"the last level with nothing", 240, 0, 0, 240, 0, false},
        {"a stored level beyond the table", 241, 10, 10, 240, 20, false},
        {"a stored negative level", -3, 0, 0, 1, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const CP::XpMeter m = CP::xpMeterCalculation(r.level, r.previous, r.result);
        EXPECT_EQ(std::make_tuple(m.careerLevel, m.previousTotal, m.levelUp),
                  std::make_tuple(r.newLevel, r.newPrevious, r.levelUp));
    }
}

class CareerProgressTest : public gametest::PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        LevelManagement::firstRunStep();
    }
    // 0 is locked, 1 open and 2 completed.
    static int state(int t, int s) { return prefs::tierScenario.getInt(t, s); }
    // Completed scenarios count as open too, because their state 2 is also at least 1.
    static int openCount(int t) {
        int n = 0;
        for (int s = 0; s < 15; ++s)
            n += state(t, s) >= 1;
        return n;
    }
    // A successful career drive of the given scenario worth `total`.
    static CP::Debriefing careerDrive(int tier, int scenario, int total) {
        Figures d;
        d.successState = 1;
        d.startingStation = 1;
        d.endingStation = 1; // no legs: the total is the finish score less the penalty
        // The finish score is 100, so this penalty makes the total come out as asked. A total of
        // 250 takes a penalty of -150, and a total of -60 takes 160.
        d.totalPenalty = 100 - total;
        return CP::debrief(1, d, tier, scenario);
    }
};

TEST_F(CareerProgressTest, CompletingAScenarioOpensTheFirstLockedOneAfterIt) {
    // Scenario 1 is already open, as are 0 and 2, so the first locked one after it is 3.
    CP::completeScenario(0, 1);
    EXPECT_EQ(state(0, 1), 2);
    EXPECT_EQ(state(0, 3), 1);
    EXPECT_EQ(openCount(0), 4);
    CP::completeScenario(0, 1); // already completed: opens nothing
    EXPECT_EQ(openCount(0), 4);
    EXPECT_EQ(openCount(1), 3); // other tiers untouched
}

TEST_F(CareerProgressTest, NCompletionsOpenTheFirstNPlusThreeScenarios) {
    for (int n = 1; n <= 12; ++n) {
        // Scenario n - 1 is open by the time it is completed: the first three are open from the
        // start, and each round opens one more.
        CP::completeScenario(2, n - 1);
        // The twelfth completion opens index 14, the last one. The check asserts because each
        // later round builds on this count.
        ASSERT_EQ(openCount(2), n + 3) << n;
        ASSERT_EQ(state(2, n + 2), 1) << n;
    }
    // Nothing left to open: the search ends at the last scenario.
    for (int s = 12; s < 15; ++s)
        CP::completeScenario(2, s);
    for (int s = 0; s < 15; ++s)
        EXPECT_EQ(state(2, s), 2) << s;
}

TEST_F(CareerProgressTest, TenCompletedScenariosOpenTheNextTierOnce) {
    // Nine completions are one short of the ten needed, so the check below returns 0 for no tier
    // opened and the stored value stays 1.
    for (int s = 0; s < 9; ++s)
        CP::completeScenario(0, s);
    EXPECT_EQ(CP::unlockTier(), 0);
    EXPECT_EQ(prefs::tierUnlocked.getInt(), 1);
    CP::completeScenario(0, 9);
    EXPECT_EQ(CP::unlockTier(), 2);
    EXPECT_EQ(prefs::tierUnlocked.getInt(), 2);
    // The menu's own copy has to follow the stored value, since enterTier decides by the copy.
    EXPECT_EQ(MenuScript::tierUnlocked, 2);
    EXPECT_EQ(CP::unlockTier(), 0); // tier 2 has no completions yet
    for (int s = 0; s < 10; ++s)
        CP::completeScenario(1, s);
    EXPECT_EQ(CP::unlockTier(), 3);
    // Tier 3 is the last, so a further check opens nothing and leaves the value at 3.
    EXPECT_EQ(CP::unlockTier(), 0);
    EXPECT_EQ(MenuScript::tierUnlocked, 3);
}

TEST_F(CareerProgressTest, OneCheckOpensAtMostOneTier) {
    // Both tiers have their ten completions before the first check, yet tier 3 has to wait for a
    // second call.
    for (int t : {0, 1})
        for (int s = 0; s < 10; ++s)
            CP::completeScenario(t, s);
    EXPECT_EQ(CP::unlockTier(), 2);
    EXPECT_EQ(CP::unlockTier(), 3);
}

TEST_F(CareerProgressTest, TheToastNamesTheOpenedTier) {
    const CP::Toast t = CP::unlockToast(2);
    EXPECT_EQ(t.title, "TIER 2 UNLOCKED");
    EXPECT_EQ(t.text, "You have unlocked TIER 2 of Velmora.");
}

TEST_F(CareerProgressTest, ABestScoreOnlyRises) {
    CP::saveScore(1, 4, 250);
    // A lower score than the stored 250 is ignored, while 251 replaces it.
    CP::saveScore(1, 4, 120);
    EXPECT_EQ(prefs::bestScore.getInt(1, 4), 250);
    CP::saveScore(1, 4, 251);
    EXPECT_EQ(prefs::bestScore.getInt(1, 4), 251);
    CP::saveScore(1, 5, -40); // below the unwritten 0
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::bestScore.key(1, 5)));
}

TEST_F(CareerProgressTest, ASuccessfulCareerDriveStoresItsProgress) {
    // Scenario 2 is open from the start. Its completion opens scenario 3, the first locked one
    // after it.
    const CP::Debriefing r = careerDrive(0, 2, 250);
    EXPECT_EQ(r.scores.totalScore, 250);
    EXPECT_EQ(prefs::bestScore.getInt(0, 2), 250);
    EXPECT_EQ(prefs::totalXPValue.getInt(), 250);
    EXPECT_EQ(state(0, 2), 2);
    EXPECT_EQ(state(0, 3), 1);
    // Level 0 needs nothing: level 1 with the whole result carried.
    EXPECT_EQ(std::make_tuple(r.meter.careerLevel, r.meter.previousTotal, r.meter.levelUp),
              std::make_tuple(1, 250, true));
    EXPECT_EQ(prefs::careerLevel.getInt(), 1);
    EXPECT_EQ(prefs::previousTotal.getInt(), 250);
    // This counts successful quick-mode drives, so a career drive leaves it at 0.
    EXPECT_EQ(prefs::playMeterValue.getInt(), 0);
}

TEST_F(CareerProgressTest, AFailedCareerDriveOnlyMovesTheMeter) {
    // Level 1 needs 400, so with 350 carried the drive has to earn 50 to reach level 2.
    prefs::careerLevel.setInt(1);
    prefs::previousTotal.setInt(350);
    Figures d = threeLegs();
    // All three stops score 100, and the penalty of 20 leaves 80. The success state stays 0, so
    // there is no finish score, but the meter still moves: 350 + 80 - 400 = 30 on level 2.
    d.stopsMade = 3;
    d.totalPenalty = 20;
    const CP::Debriefing r = CP::debrief(1, d, 0, 2);
    EXPECT_EQ(r.scores.finishScore, 0);
    EXPECT_EQ(r.scores.totalScore, 80);
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::bestScore.key(0, 2)));
    // The total experience and the scenario state need a success, unlike the meter.
    EXPECT_EQ(prefs::totalXPValue.getInt(), 0);
    EXPECT_EQ(state(0, 2), 1);
    EXPECT_EQ(prefs::careerLevel.getInt(), 2);
    EXPECT_EQ(prefs::previousTotal.getInt(), 30);
}

TEST_F(CareerProgressTest, ANegativeTotalCountsInTheTotalButNotOnTheMeter) {
    prefs::careerLevel.setInt(3);
    prefs::previousTotal.setInt(100);
    const CP::Debriefing r = careerDrive(0, 0, -60);
    EXPECT_EQ(r.scores.totalScore, -60);
    EXPECT_EQ(prefs::totalXPValue.getInt(), -60);
    EXPECT_EQ(state(0, 0), 2); // still a completed scenario
    // A total of -60 is not above the 0 that an unwritten best score reads as, so no key is
    // created.
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::bestScore.key(0, 0)));
    EXPECT_EQ(prefs::careerLevel.getInt(), 3);
    // The meter adds 0 instead of -60, so the carried 100 stays.
    EXPECT_EQ(prefs::previousTotal.getInt(), 100);
}

TEST_F(CareerProgressTest, TheTenthCompletionOpensTheTierAtTheEndOfItsDebriefing) {
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(careerDrive(0, s, 100).tierOpened, 0) << s;
    // The tenth completion is stored before the tier check of the same debriefing, so tier 2 is
    // reported at once and not one drive later.
    EXPECT_EQ(careerDrive(0, 9, 100).tierOpened, 2);
    EXPECT_EQ(MenuScript::tierUnlocked, 2);
}

TEST_F(CareerProgressTest, AQuickModeDriveCountsOnlyOnSuccessAndNeverTouchesTheCareer) {
    Figures d = threeLegs();
    d.successState = 1;
    d.stopsMade = 3;
    // The tier and scenario passed along must leave no trace in quick mode. The total is 100 for
    // the stops and 100 for the finish.
    CP::Debriefing r = CP::debrief(2, d, 0, 2);
    EXPECT_EQ(r.playMeterValue, 1);
    EXPECT_EQ(prefs::totalXPValue.getInt(), 200);
    // The failed drive still has a total of 100, but neither the counter nor the total experience
    // moves.
    d.successState = 0;
    r = CP::debrief(2, d, 0, 2);
    EXPECT_EQ(r.playMeterValue, 1);
    EXPECT_EQ(prefs::totalXPValue.getInt(), 200);
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s)
            EXPECT_FALSE(PlayerPrefs::HasKey(prefs::bestScore.key(t, s)));
    EXPECT_EQ(state(0, 2), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(prefs::careerLevel.key)));
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(prefs::previousTotal.key)));
}

TEST_F(CareerProgressTest, ProgressReadsBackAfterARestart) {
    // The totals differ from scenario to scenario, so a score read back under the wrong index
    // would show.
    for (int s = 0; s < 10; ++s)
        careerDrive(0, s, 300 + s);
    // No stops are set, so this drive earns only the 100 of its finish.
    Figures quick = threeLegs();
    quick.successState = 1;
    CP::debrief(2, quick, 0, 0);
    const int level = prefs::careerLevel.getInt();
    const int previous = prefs::previousTotal.getInt();

    // The statics are reset between closing and reopening the store, so that what is read below
    // can only come from the file.
    PlayerPrefs::close();
    gametest::resetGameStatics();
    PlayerPrefs::open((dir / "prefs.sqlite").string());
    // A store that is not persistent would hold none of the progress, and the checks that follow
    // would mean nothing.
    ASSERT_TRUE(PlayerPrefs::isPersistent());

    EXPECT_EQ(prefs::careerLevel.getInt(), level);
    EXPECT_EQ(prefs::previousTotal.getInt(), previous);
    // Makes sure the drives really moved the level, so that the comparison above is not between
    // starting values.
    EXPECT_GT(level, 1);
    EXPECT_EQ(prefs::tierUnlocked.getInt(), 2);
    EXPECT_EQ(prefs::playMeterValue.getInt(), 1);
    // Career totals of 300 to 309 add up to 3045, which makes 3145 with this finish.
    int total = 100; // the quick-mode drive's finish
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(state(0, s), 2) << s;
        EXPECT_EQ(prefs::bestScore.getInt(0, s), 300 + s) << s;
        total += 300 + s;
    }
    // Ten completions open thirteen scenarios, indices 0 to 12: 10 is open but not completed, and
    // 13 is still locked.
    EXPECT_EQ(state(0, 10), 1);
    EXPECT_EQ(state(0, 13), 0);
    EXPECT_EQ(prefs::totalXPValue.getInt(), total);
    // The menu's start-up check reads the stored tier again.
    EXPECT_EQ(MenuScript::tierUnlocked, 0);
    // Returns 0 because tier 2 was opened before the restart, but it still copies the stored 2
    // into the menu's static.
    EXPECT_EQ(CP::unlockTier(), 0);
    EXPECT_EQ(MenuScript::tierUnlocked, 2);
    // The next debriefing carries on from the stored meter.
    const CP::Debriefing r = careerDrive(0, 10, 50);
    EXPECT_EQ(r.meter.careerLevel, CP::xpMeterCalculation(level, previous, 50).careerLevel);
}

TEST_F(CareerProgressTest, TheLastDriveIsReadFromTheDriveState) {
    // Most figures get values of their own, so that two fields mixed up in the copy would show.
    Game::startingStation = 2;
    Game::endingStation = 5;
    CompletionManager::successState = 1;
    // Timeliness and accuracy are indexed by station number, not by leg.
    CompletionManager::timeliness[3] = 70;
    CompletionManager::accuracy[5] = 91;
    PenaltyManager::speedP = 1;
    PenaltyManager::signalP = 2;
    PenaltyManager::stationP = 3;
    PenaltyManager::brakeP = 4;
    // Weighted by kind, the four counts would make 10 + 60 + 150 + 80 = 300. Expecting 290 shows
    // that the total is taken over as it stands and not worked out again.
    PenaltyManager::totalPenalty = 290;
    // The number of recorded calls becomes stopsMade; what a stop contains does not matter here.
    DriveResult::recordStop({});
    DriveResult::recordStop({});
    const Figures d = Figures::ofLastDrive();
    EXPECT_EQ(std::make_tuple(d.successState, d.startingStation, d.endingStation, d.stopsMade),
              std::make_tuple(1, 2, 5, 2));
    EXPECT_EQ(d.timeliness[3], 70);
    EXPECT_EQ(d.accuracy[5], 91);
    EXPECT_EQ(std::make_tuple(d.speedP, d.signalP, d.stationP, d.brakeP, d.totalPenalty),
              std::make_tuple(1, 2, 3, 4, 290));
}

} // namespace
