// The debriefing and the penalty details on the real menu scene, entered as after a finished
// drive: the drive's statics set as the drive leaves them, the menu opened with menuEntry 1.
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILine.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/PenaltyManager.h"
#include "game/services/PluginManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/frontend/MenuTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace velmora;
using namespace velmora::game;

namespace {

// A finished drive as the debriefing reads it.
struct Drive {
    // Game type 2 is a quick drive and 1 a career drive. The debriefing picks its meter by it:
    // playMeter for quick drives, xpMeter for career ones.
    int gameType = 2;
    bool success = true;
    int tier = 0, scenario = 0;
    int from = 1, to = 2; // hub numbering
    // Stations reached after the starting one. With from 1 and to 3 there are two legs, so one
    // stop is half the drive.
    int stops = 1;
    // Keyed by station number, not by stop index. leave() writes just the stations listed here and
    // does not clear the others.
    std::map<int, int> timeliness, accuracy; // by station
    // Counts of offences, not points; leave() turns them into points.
    int speedP = 0, signalP = 0, stationP = 0, brakeP = 0;
};

// Must run before the menu opens, since the debriefing reads these statics as it starts. A test
// that needs samples, marks or another outcome sets them between this call and openMenu().
void leave(const Drive& d) {
    MenuScript::gameType = d.gameType;
    MenuScript::menuEntry = 1;
    LevelManagement::tier = d.tier;
    LevelManagement::scenario = d.scenario;
    CompletionManager::successState = d.success ? 1 : 0;
    Game::route = DriveResult::route = 1;
    Game::spline = 0;
    Game::startingStation = DriveResult::startingStation = d.from;
    Game::endingStation = DriveResult::endingStation = d.to;
    DriveResult::gameType = d.gameType;
    // Only completed or failed can come from a Drive. The crash headline needs DriveResult::result
    // overwritten after this call.
    DriveResult::result = d.success ? DriveResult::Outcome::completed : DriveResult::Outcome::failed;
    DriveResult::stops.clear();
    // The starting station is no stop, so numbering begins one after it: from 1 with two stops
    // gives stations 2 and 3.
    for (int i = 0; i < d.stops; ++i)
        DriveResult::stops.push_back({d.from + 1 + i, 3, 95, 90, 10});
    for (auto [st, v] : d.timeliness)
        CompletionManager::timeliness[st] = v;
    for (auto [st, v] : d.accuracy)
        CompletionManager::accuracy[st] = v;
    PenaltyManager::speedP = d.speedP;
    PenaltyManager::signalP = d.signalP;
    PenaltyManager::stationP = d.stationP;
    PenaltyManager::brakeP = d.brakeP;
    // Each kind of offence has its own price. Two speed and one signal offence cost 2 * 10 + 1 *
    // 30 = 50, the figure the count-up test expects under penalties.
    PenaltyManager::totalPenalty = 10 * d.speedP + 30 * d.signalP + 50 * d.stationP + 20 * d.brakeP;
}

// A one-leg drive worth `total`: a completed one scores 200 before its timing and penalties, a
// failed one without a stop nothing but its timing.
Drive worth(int total, bool success, int gameType = 1) {
    Drive d;
    d.gameType = gameType;
    d.success = success;
    d.stops = success ? 1 : 0;
    // The 200 of a completed one-leg drive is 100 for the legs driven, one of one, plus 100 for
    // finishing.
    const int base = success ? 200 : 0;
    // A total above the base is made up with timing points at station 2, one below it with speed
    // offences at 10 points each. A completed drive worth 250 gets timeliness 50; one worth -40
    // gets (200 + 40) / 10 = 24 offences.
    if (total >= base)
        d.timeliness[2] = total - base;
    else
        d.speedP = (base - total) / 10;
    // Speed offences move the total in tens, so a completed 155 could not be built and the
    // division would quietly round it. This is an EXPECT because gtest's ASSERT cannot return from
    // a function that has a return value.
    EXPECT_TRUE(total >= base || (base - total) % 10 == 0) << "no such row";
    return d;
}

class DebriefScreenTest : public gametest::MenuTestWorld {
  protected:
    double entered = 0; // game time the debriefing began

    // Leaves the drive's statics, opens the menu on them and notes the time from which the tests
    // measure. A failed ASSERT in here ends this helper only, not the test that called it.
    void enter(const Drive& d) {
        leave(d);
        openMenu();
        entered = Time::time;
        ASSERT_EQ(MenuScript::menuState, 7);
    }
    // Steps until the count-up and the meter are over.
    void finishCountUp() {
        // The frame limit turns a debriefing that never ends into a failure instead of a hang.
        ASSERT_TRUE(world->stepUntil([] { return !MenuScript::debriefing; }, 30 * 60));
        world->step();
    }
    static float fill(const std::string& name) { return widget<Image>(name)->fillAmount; }
    // A store as a first start leaves it, for the next row of a table.
    void freshStore() {
        // The order matters: the wipe has to come before firstRunStep(), or it would take away the
        // first-start values that step stores. Rows set their own prefs after this call for the
        // same reason.
        newWorld();
        PlayerPrefs::wipeForTests();
        LevelManagement::firstRunStep();
    }
};

TEST_F(DebriefScreenTest, TheCountUpShowsTheSixValuesInOrderAtTheirTimes) {
    Drive d;
    d.gameType = 2;
    d.from = 1;
    d.to = 3;
    d.stops = 1; // one of two legs
    d.timeliness = {{2, 80}, {3, 60}};
    d.accuracy = {{2, 90}, {3, 100}};
    d.speedP = 2;
    d.signalP = 1;
    struct Row {
        const char* text;
        double at; // seconds after the entry
        const char* value;
    };
    // One of two legs gives 50 and finishing gives 100. Timeliness is the mean of 80 and 60,
    // accuracy the mean of 90 and 100. The total is 50 + 100 + 70 + 95 - 50 = 265.
    const Row rows[] = {{"scenarioValue", 0.3, "50"},   {"finishValue", 0.6, "100"},
                        {"timelinessValue", 0.9, "70"}, {"accuracyValue", 1.2, "95"},
                        {"penaltiesValue", 1.5, "50"},  {"tXPValue", 2.0, "265"}};
    enter(d);
    for (const Row& r : rows)
        EXPECT_EQ(text(r.text), "") << r.text;
    std::map<std::string, double> seen;
    // Ends when all six values have appeared, or after five seconds of game time. A value that
    // never shows is then reported by name in the loop below.
    while (seen.size() < std::size(rows) && Time::time - entered < 5) {
        world->step();
        for (const Row& r : rows)
            if (!seen.count(r.text) && !text(r.text).empty()) {
                // Only the first frame with text is recorded, and the value must already be the
                // final one in that frame.
                seen[r.text] = Time::time - entered;
                EXPECT_EQ(text(r.text), r.value) << r.text;
            }
    }
    for (const Row& r : rows) {
        ASSERT_TRUE(seen.count(r.text)) << r.text;
        // A text can only be noticed at the end of a frame, so it may be seen up to one frame of
        // 1/30 s late; the extra millisecond absorbs rounding.
        EXPECT_NEAR(seen[r.text], r.at, 1.0 / 30 + 1e-3) << r.text;
    }
    // The penalty details are filled with the penalties.
    EXPECT_EQ(text("speedValue"), "2");
    // Each total in the details is the count times the price of its kind, here 2 * 10 and below 1
    // * 30.
    EXPECT_EQ(text("speedTotal"), "20");
    EXPECT_EQ(text("signalValue"), "1");
    EXPECT_EQ(text("signalTotal"), "30");
    EXPECT_EQ(text("stationTotal"), "0");
    EXPECT_EQ(text("emBrakeTotal"), "0");
    EXPECT_TRUE(MenuScript::lastScoresSet);
    EXPECT_EQ(MenuScript::lastScores.totalScore, 265);
}

TEST_F(DebriefScreenTest, ANegativeTotalShowsThenTurnsToZeroAndStillCounts) {
    prefs::totalXPValue.setInt(500);
    enter(worth(-40, true, 2)); // 240 points of penalties on a completed drive
    ASSERT_TRUE(world->stepUntil([&] { return !text("tXPValue").empty(); }, 120));
    EXPECT_EQ(text("tXPValue"), "-40");
    const double shownAt = Time::time;
    ASSERT_TRUE(world->stepUntil([&] { return text("tXPValue") == "0"; }, 120));
    // The negative total stays readable for 0.3 s before the zero replaces it.
    EXPECT_NEAR(Time::time - shownAt, 0.3, 1.0 / 30 + 1e-3);
    // Only the display is raised to zero. The stored experience takes the real total: 500 - 40 =
    // 460.
    EXPECT_EQ(prefs::totalXPValue.getInt(), 460);
}

TEST_F(DebriefScreenTest, TheCareerMeterAnimatesWhatTheProgressStores) {
    struct Row {
        // The level, the experience already gathered within that level, and what the drive adds.
        int level, previous, total;
        bool success;
        int levelAfter, previousAfter;
    };
    // Level 1 needs 400 points. 350 + 80 = 430 passes it and carries 30 into level 2, 320 + 80
    // lands exactly on it and carries 0, and 321 + 78 = 399 stays. At level 240 the sum 990 + 80
    // is held at 1000.
    const Row rows[] = {
        {1, 350, 80, false, 2, 30},  // a failed drive with points gains a level too
        {1, 320, 80, true, 2, 0},    // exactly the rest of the level
        {1, 321, 78, false, 1, 399}, // one short
        {0, 0, 0, false, 1, 0},      // level 0 needs nothing
        {0, 0, 260, true, 1, 260},   // ... and carries the whole result
        {0, 120, 0, false, 1, 120},  {240, 990, 80, true, 240, 1000}, // the last level fills and stays
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.level << " " << r.previous << " + " << r.total);
        freshStore();
        prefs::careerLevel.setInt(r.level);
        prefs::previousTotal.setInt(r.previous);
        enter(worth(r.total, r.success));
        EXPECT_TRUE(shown("xpMeter"));
        EXPECT_FALSE(shown("playMeter"));
        // Collects each change of the level text, so a level that flickers, or is passed through
        // on the way, shows up as an extra entry in the comparison below.
        std::vector<std::string> levels{text("xpMeterLevValue")};
        float lastOld = fill("CircleBar - Old");
        bool oldFell = false;
        while (MenuScript::debriefing) {
            world->step();
            if (levels.back() != text("xpMeterLevValue")) levels.push_back(text("xpMeterLevValue"));
            // The old ring only grows, until the level turns over and it empties.
            if (fill("CircleBar - Old") < lastOld) oldFell = true;
            // The comparison stops for good at the first fall. Whether that fall was allowed is
            // settled afterwards by the level list and the final fills.
            if (!oldFell) {
                EXPECT_GE(fill("CircleBar - Old"), lastOld);
            }
            lastOld = fill("CircleBar - Old");
            // Game time, not real time: a debriefing that never finishes fails here instead of
            // looping forever.
            ASSERT_LT(Time::time - entered, 30);
        }
        const bool up = r.levelAfter > r.level;
        // At most two entries, as no row gains more than one level.
        std::vector<std::string> want{std::to_string(r.level)};
        if (up) want.push_back(std::to_string(r.levelAfter));
        EXPECT_EQ(levels, want);
        EXPECT_EQ(prefs::careerLevel.getInt(), r.levelAfter);
        EXPECT_EQ(prefs::previousTotal.getInt(), r.previousAfter);
        // The text under the meter must agree with the stored progress. The row that ends one
        // point short reads "399 / 400 XP toward level 2"; the last level has no next one to name.
        EXPECT_EQ(text("xpMeterDetail"),
                  std::to_string(r.previousAfter) + " / " +
                      std::to_string(CareerProgress::maxXP(r.levelAfter)) +
                      (r.levelAfter == 240 ? " XP at the last level"
                                           : " XP toward level " + std::to_string(r.levelAfter + 1)));
        const float newMax = float(CareerProgress::maxXP(r.levelAfter));
        // After a level gain, everything in the new level was earned by this drive, so it belongs
        // to the New ring and the Old one is empty. Without a gain, the drive's points end up
        // merged into the Old ring.
        if (up) {
            EXPECT_EQ(fill("CircleBar - Old"), 0);
            EXPECT_FLOAT_EQ(fill("CircleBar - New"), std::min(1.0f, float(r.previousAfter) / newMax));
        } else {
            EXPECT_FLOAT_EQ(fill("CircleBar - Old"), std::min(1.0f, float(r.previousAfter) / newMax));
            EXPECT_EQ(fill("CircleBar - New"), 0);
        }
        // A failed drive stores no best score and completes nothing.
        EXPECT_EQ(prefs::bestScore.getInt(0, 0), r.success ? r.total : 0);
        // A scenario's state is 0 while closed, 1 when open and 2 once completed. Scenario 0 is
        // already open on a fresh store, so a failed drive leaves it at 1.
        EXPECT_EQ(prefs::tierScenario.getInt(0, 0), r.success ? 2 : 1);
    }
}

TEST_F(DebriefScreenTest, TheTenthCompletionOpensTierTwoWithItsToastAtTheEndOfTheMeter) {
    struct Row {
        int completedBefore;
        bool toast;
    };
    // With nine completed, this drive is the tenth and opens the tier; with eight it is only the
    // ninth, and nothing may happen.
    for (Row r : {Row{9, true}, Row{8, false}}) {
        SCOPED_TRACE(r.completedBefore);
        freshStore();
        for (int s = 0; s < 15; ++s)
            prefs::tierScenario.setInt(0, s, s < r.completedBefore ? 2 : s < r.completedBefore + 3 ? 1 : 0);
        prefs::tierUnlocked.setInt(1);
        Drive d = worth(250, true);
        d.scenario = r.completedBefore; // the next open one
        enter(d);
        // gtest evaluates the streamed message only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(PluginManager::shownMessages.empty())
            << PluginManager::shownMessages.front(); // nothing at the start
        // Not before the meter has run to its end.
        while (MenuScript::debriefing) {
            // While the meter moves, or before the total has appeared, no toast may be out. The
            // frames between the end of the movement and the end of the debriefing are left open,
            // as the toast may come there.
            if (menu->lerping || text("tXPValue").empty()) {
                ASSERT_TRUE(PluginManager::shownMessages.empty());
            }
            ASSERT_LT(Time::time - entered, 30);
            world->step();
        }
        const std::vector<std::string> toast{"You have unlocked TIER 2 of Velmora."};
        EXPECT_EQ(PluginManager::shownMessages, r.toast ? toast : std::vector<std::string>{});
        EXPECT_EQ(prefs::tierUnlocked.getInt(), r.toast ? 2 : 1);
        EXPECT_EQ(MenuScript::tierUnlocked, r.toast ? 2 : 1);
        // The next menu start shows no second toast.
        PluginManager::shownMessages.clear();
        // Entry 0 opens the menu without a debriefing. The list is cleared first, so that anything
        // found in it afterwards comes from this start.
        MenuScript::menuEntry = 0;
        openMenu();
        EXPECT_TRUE(PluginManager::shownMessages.empty());
    }
}

TEST_F(DebriefScreenTest, AQuickDriveCountsOnItsOwnMeterAndNeverTouchesBestScores) {
    struct Row {
        bool success;
        int countAfter;
    };
    for (Row r : {Row{true, 4}, Row{false, 3}}) {
        SCOPED_TRACE(r.success);
        freshStore();
        PluginManager::signedIn = true;
        prefs::playMeterValue.setInt(3);
        // The career selection points at a scenario that is not open. A quick drive wrongly
        // counted as a career one would leave a mark there, which the check of tierScenario(1, 4)
        // would find.
        LevelManagement::tier = 1;
        LevelManagement::scenario = 4;
        Drive d = worth(r.success ? 230 : 60, r.success, 2);
        d.tier = 1;
        d.scenario = 4;
        enter(d);
        EXPECT_TRUE(shown("playMeter"));
        EXPECT_FALSE(shown("xpMeter"));
        EXPECT_EQ(text("playMeterValue"), "3");
        finishCountUp();
        EXPECT_EQ(text("playMeterValue"), std::to_string(r.countAfter));
        EXPECT_EQ(prefs::playMeterValue.getInt(), r.countAfter);
        // One completed quick drive fills the circle completely; a failed one leaves it empty.
        EXPECT_FLOAT_EQ(fill("playCircle"), r.success ? 1.0f : 0.0f);
        for (int t = 0; t < 3; ++t)
            for (int s = 0; s < 15; ++s)
                EXPECT_EQ(prefs::bestScore.getInt(t, s), 0) << t << " " << s;
        EXPECT_EQ(prefs::tierScenario.getInt(1, 4), 0);
        EXPECT_EQ(prefs::careerLevel.getInt(), 0);
        if (r.success) {
            ASSERT_EQ(PluginManager::submitted.size(), 1u);
            // Index 2 is the board for the number of quick drives, which gets the new count of 4.
            // Index 1 is the one for total experience, used by career drives.
            EXPECT_EQ(PluginManager::submitted[0].board, MenuScript::leaderboardIDs[MenuScript::platform][2]);
            EXPECT_EQ(PluginManager::submitted[0].value, 4);
        } else {
            EXPECT_TRUE(PluginManager::submitted.empty());
        }
    }
}

TEST_F(DebriefScreenTest, ACompletedCareerDriveStoresItsBestAndSubmitsTheExperience) {
    PluginManager::signedIn = true;
    prefs::totalXPValue.setInt(1000);
    // The earlier best is lower than the coming 250, so it must be replaced. Finishing scenario 2
    // also opens scenario 3.
    prefs::bestScore.setInt(0, 2, 240);
    Drive d = worth(250, true);
    d.scenario = 2;
    enter(d);
    finishCountUp();
    EXPECT_EQ(prefs::bestScore.getInt(0, 2), 250);
    EXPECT_EQ(prefs::tierScenario.getInt(0, 2), 2);
    EXPECT_EQ(prefs::tierScenario.getInt(0, 3), 1);
    EXPECT_EQ(prefs::totalXPValue.getInt(), 1250);
    ASSERT_EQ(PluginManager::submitted.size(), 1u);
    EXPECT_EQ(PluginManager::submitted[0].board, MenuScript::leaderboardIDs[MenuScript::platform][1]);
    EXPECT_EQ(PluginManager::submitted[0].value, 1250);
}

TEST_F(DebriefScreenTest, TheButtonsWaitForTheEndAndThePenaltyScreenReturnsWithoutACountUp) {
    PluginManager::signedIn = true;
    Drive d = worth(150, true, 2);
    enter(d);
    // During the count-up and the meter: no Continue, the other two inert.
    for (double t : {0.1, 1.0, 2.2, 2.6}) {
        while (Time::time - entered < t)
            world->step();
        SCOPED_TRACE(t);
        ASSERT_TRUE(MenuScript::debriefing);
        EXPECT_FALSE(shown("continueButton"));
        // The click's result is ignored on purpose. Calling the handler directly as well shows
        // that the handler itself refuses during the debriefing, not only the button on screen.
        world->click("penaltyButton");
        menu->penaltyBoxFunc();
        world->click("leaderboardButton");
        menu->leaderboardFunc();
        EXPECT_EQ(MenuScript::menuState, 7);
        EXPECT_EQ(PluginManager::leaderboardScreens, 0);
    }
    finishCountUp();
    EXPECT_TRUE(shown("continueButton"));
    ASSERT_TRUE(world->click("leaderboardButton"));
    EXPECT_EQ(PluginManager::leaderboardScreens, 1);
    ASSERT_TRUE(world->click("penaltyButton"));
    EXPECT_EQ(MenuScript::menuState, 8);
    EXPECT_TRUE(shown("MenuState8"));
    EXPECT_FALSE(shown("TopBar"));
    // Taken before leaving the penalty screen, to prove that coming back does not count the drive
    // a second time.
    const int stored = prefs::playMeterValue.getInt();
    const size_t submissions = PluginManager::submitted.size();
    ASSERT_TRUE(world->click("penaltyBackButton"));
    EXPECT_EQ(MenuScript::menuState, 7);
    EXPECT_FALSE(MenuScript::debriefing);
    // Gives a count-up started by mistake the time to blank the texts or store something.
    world->step(60);
    // As it was left: the values shown, nothing stored or submitted again, Continue on screen.
    EXPECT_EQ(text("tXPValue"), "150");
    EXPECT_EQ(text("scenarioValue"), "100");
    EXPECT_EQ(prefs::playMeterValue.getInt(), stored);
    EXPECT_EQ(PluginManager::submitted.size(), submissions);
    EXPECT_TRUE(shown("continueButton"));
    ASSERT_TRUE(world->click("continueButton"));
    EXPECT_EQ(MenuScript::menuState, 4); // after quick mode, the conditions
}

TEST_F(DebriefScreenTest, ThePlotDrawsTheSamplesStationsAndSignals) {
    Drive d = worth(250, true, 2);
    // enter() is not used here because the samples and marks have to be set between leaving the
    // drive and opening the menu.
    leave(d);
    DriveResult::kmph = false;
    for (int k = 0; k < 60; ++k)
        DriveResult::samples.push_back(
            {float(k), 150 + 35.0f * float(k), k < 30 ? 2 * k : 60 - k, k < 20 ? 40 : 80});
    // The samples end at 150 + 35 * 59 = 2215. The second station, at 2314, lies slightly beyond
    // that and is still expected on the plot, unlike the signal at 9000.
    DriveResult::stationMarks = {{1, 150}, {2, 2314}};
    DriveResult::signalMarks = {{0, 400}, {1, 1200}, {2, 1800}, {1, 9000}}; // the last lies past the drive
    openMenu();
    auto* speed = widget<UILine>("plotSpeed");
    auto* limit = widget<UILine>("plotLimit");
    ASSERT_TRUE(speed && limit);
    ASSERT_EQ(speed->points.size(), 60u);
    // The limit goes from 40 to 80 at sample 20. The extra point makes that an upright step
    // instead of a slope between two samples.
    EXPECT_EQ(limit->points.size(), 61u); // one step where the limit rises
    for (size_t k = 1; k < speed->points.size(); ++k)
        EXPECT_GT(speed->points[k].x, speed->points[k - 1].x);
    // Points are fractions of the plot's height, so values outside 0 to 1 would be drawn outside
    // the area.
    for (const Vector2& p : speed->points) {
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 1);
    }
    // The highest value (the 80 limit) stays inside the area.
    EXPECT_LT(limit->points.back().y, 1);
    int stations = 0, signals = 0;
    for (Image* im : findAny("plotArea")->GetComponentsInChildren<Image>(true)) {
        // The comparison yields 0 or 1, so adding it counts the images with that name.
        stations += im->gameObject()->name == "plotStation";
        signals += im->gameObject()->name == "plotSignal";
    }
    EXPECT_EQ(stations, 2);
    EXPECT_EQ(signals, 3);
    EXPECT_EQ(text("plotKeySpeed"), "SPEED MPH");
    EXPECT_EQ(text("debriefResult"), "DRIVE COMPLETED");
}

TEST_F(DebriefScreenTest, WithoutSamplesThePlotSaysSo) {
    enter(worth(0, false, 2));
    EXPECT_TRUE(shown("plotEmpty"));
    // The line is not created at all without samples, rather than being hidden.
    EXPECT_FALSE(findAny("plotSpeed"));
    EXPECT_EQ(text("debriefResult"), "DRIVE FAILED");
}

TEST_F(DebriefScreenTest, TheHeadlineSaysHowTheDriveEnded) {
    struct Row {
        bool success;
        DriveResult::Outcome outcome;
        const char* headline;
    };
    const Row rows[] = {{true, DriveResult::Outcome::completed, "DRIVE COMPLETED"},
                        {false, DriveResult::Outcome::failed, "DRIVE FAILED"},
                        {false, DriveResult::Outcome::crashed, "CRASHED INTO THE BUFFER STOP"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.headline);
        newWorld();
        leave(worth(r.success ? 200 : 0, r.success, 2));
        // Has to follow leave(), which knows no crash, and precede openMenu(), which builds the
        // headline.
        DriveResult::result = r.outcome;
        openMenu();
        EXPECT_EQ(text("debriefResult"), r.headline);
        EXPECT_EQ(text("debriefRoute"), "QUICK DRIVE  \u00b7  Madrid Atocha  \u2192  Calatayud");
    }
}

// ---- pictures: VELMORA_MENU_SHOTS=<folder> draws the options, the debriefing of a real quick
// drive and the penalty details at three sizes (a tool for looking, not a check).
class MenuShots : public gametest::DriveRun {};

TEST_F(MenuShots, OptionsDebriefingAndPenaltiesAtThreeSizes) {
    const char* out = std::getenv("VELMORA_MENU_SHOTS");
    if (!out || !*out) GTEST_SKIP() << "set VELMORA_MENU_SHOTS to a folder to draw the pictures";
    newWorld(1.0 / 30.0, true);
    startQuick(1, 1, 3, 1, 3);
    for (int leg = 0; leg < 2; ++leg) {
        ASSERT_TRUE(driveToTarget(leg == 0 ? 85 : 70));
        // The last arrival ends the drive by itself, so the doors are worked only at the station
        // in between.
        if (leg == 1) break;
        world->advanceSeconds(1);
        ASSERT_TRUE(world->click("DoorB"));
        ASSERT_TRUE(waitDoors(1));
        world->advanceSeconds(8.1);
        ASSERT_TRUE(world->click("DoorB"));
        ASSERT_TRUE(waitDoors(-1));
        ASSERT_TRUE(world->stepUntil([] { return GameObject::Find("Camera HUD") != nullptr; }, 120));
    }
    // The drive returns to the menu on its own; its results are read only once that has happened.
    ASSERT_TRUE(world->stepUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 30 * 20));
    // Kept across the engine's restart below.
    const auto samples = DriveResult::samples;
    const auto stationMarks = DriveResult::stationMarks;
    const auto signalMarks = DriveResult::signalMarks;
    const auto stops = DriveResult::stops;
    const int timeliness2 = CompletionManager::timeliness[2], timeliness3 = CompletionManager::timeliness[3];
    const int accuracy2 = CompletionManager::accuracy[2], accuracy3 = CompletionManager::accuracy[3];
    const int speedP = PenaltyManager::speedP, signalP = PenaltyManager::signalP;
    const int total = PenaltyManager::totalPenalty;

    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080}}) {
        // The old world is destroyed before the new one is built. Assigning directly would
        // construct the second while the first still existed.
        world.reset();
        world = std::make_unique<HeadlessWorld>();
        EngineOptions o;
        o.offscreen = true;
        o.width = w;
        o.height = h;
        if (!startEngine(o)) GTEST_SKIP() << "no offscreen GL";
        authoring::registerMainMenuScene();
        for (int r = 1; r <= 3; ++r)
            SceneManager::registerBuilder("Route" + std::to_string(r), [](Scene&) {});
        Drive d;
        d.gameType = 2;
        d.from = 1;
        d.to = 3;
        d.stops = int(stops.size());
        d.timeliness = {{2, timeliness2}, {3, timeliness3}};
        d.accuracy = {{2, accuracy2}, {3, accuracy3}};
        d.speedP = speedP;
        d.signalP = signalP;
        leave(d);
        // leave() works out the penalty from speed and signal offences alone, as the other counts
        // are not carried over. The recorded total replaces that figure.
        PenaltyManager::totalPenalty = total;
        DriveResult::samples = samples;
        DriveResult::stationMarks = stationMarks;
        DriveResult::signalMarks = signalMarks;
        DriveResult::stops = stops;
        MenuScript::routeCount = 1;
        world->loadScene("MainMenu");
        world->step();
        auto* menu = GameObject::FindObjectOfType<MenuScript>();
        ASSERT_TRUE(menu);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        world->stepUntil([] { return !MenuScript::debriefing; }, 30 * 30);
        world->step(2);
        Window::current()->saveScreenshot(std::string(out) + "/debrief_" + size + ".png");
        menu->penaltyBoxFunc();
        world->step(2);
        Window::current()->saveScreenshot(std::string(out) + "/penalty_" + size + ".png");
        menu->penaltyBackFunc();
        menu->menuStateCheck(6);
        // Hidden when present, so that it does not cover the options page in the picture.
        if (GameObject* lang = GameObject::Find("LanguageMenu")) lang->SetActive(false);
        for (int page : {0, 2, 3}) {
            menu->switchOption(page);
            world->step(2);
            Window::current()->saveScreenshot(std::string(out) + "/options" + std::to_string(page) + "_" +
                                              size + ".png");
        }
        // A career drive's debriefing: the experience meter.
        menu->switchOption(0);
        // Sets the statics back to the quick drive's, so the career values must be assigned after
        // it; the other way round they would be overwritten.
        leave(d);
        MenuScript::gameType = 1;
        LevelManagement::scenario = 3;
        PenaltyManager::totalPenalty = total;
        prefs::careerLevel.setInt(3);
        prefs::previousTotal.setInt(120);
        world->loadScene("MainMenu");
        world->step();
        world->stepUntil([] { return !MenuScript::debriefing; }, 30 * 30);
        world->step(2);
        Window::current()->saveScreenshot(std::string(out) + "/career_" + size + ".png");
        // Each size needs an engine of its own, because width and height are given at its start.
        stopEngine();
    }
}

} // namespace
