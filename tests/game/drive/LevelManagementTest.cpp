/*
 * Checks the career's scenario tables, the station marks and the step that fills in the stored
 * preferences on a first run. Ten scenarios are compared value by value, then a sweep over three
 * tiers of fifteen checks the rules that tie the tables together. The preference tests work on
 * stored state: firstRunStep applies numbered blocks, each with a marker key that becomes 1, and a
 * block whose marker is set is skipped from then on. The last test reaches the same step through a
 * LevelManagement component in a loaded scene.
 */
#include "game/drive/LevelManagement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

using LM = LevelManagement;

// The first two fields are zero-based indexes into the tables, the others the values expected
// there. Rows are filled by position, so the order of the fields must stay that of the column
// heading below: the first row is the fifteenth scenario of the third tier, with train 11 running
// from station 6 to 1.
struct Scenario {
    int tier, scenario;
    int train, cars, route, spline, from, to, weather, time, xp;
};

// Scenarios the career screens advertise, read back through the nine tables.
TEST(CareerTablesTest, ScenariosReadAsTheCareerDescribesThem) {
    const Scenario cases[] = {
        // t  s  train cars route spline from to weather time  xp
        {2, 14, 11, 3, 3, 1, 6, 1, 4, 3, 1000}, // last of tier 3: rain at 15:00, reverse
        {1, 2, 6, 1, 2, 0, 1, 3, 3, 3, 400},    // tier 2 with one middle car
        {1, 6, 6, 1, 2, 1, 4, 1, 3, 1, 400},    {1, 10, 6, 1, 2, 1, 4, 2, 1, 4, 400},
        {1, 14, 6, 1, 2, 1, 6, 1, 4, 3, 400},   {1, 3, 3, 3, 2, 0, 2, 3, 4, 2, 400},
        {0, 0, 1, 3, 1, 0, 1, 2, 1, 1, 400},    {0, 13, 2, 3, 1, 0, 1, 6, 3, 5, 400},
        {2, 0, 7, 3, 3, 0, 1, 2, 1, 1, 1000},   {2, 7, 9, 3, 3, 0, 2, 5, 5, 4, 1000},
    };
    for (const Scenario& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " scenario " << c.scenario);
        EXPECT_EQ(LM::train[c.tier][c.scenario], c.train);
        EXPECT_EQ(LM::carCount[c.tier][c.scenario], c.cars);
        EXPECT_EQ(LM::route[c.tier][c.scenario], c.route);
        EXPECT_EQ(LM::spline[c.tier][c.scenario], c.spline);
        EXPECT_EQ(LM::from[c.tier][c.scenario], c.from);
        EXPECT_EQ(LM::to[c.tier][c.scenario], c.to);
        EXPECT_EQ(LM::weather[c.tier][c.scenario], c.weather);
        EXPECT_EQ(LM::time[c.tier][c.scenario], c.time);
        EXPECT_EQ(LM::xpPoint[c.tier][c.scenario], c.xp);
    }
}

// Sweeps every scenario: the rules that hold across the whole career.
TEST(CareerTablesTest, EveryScenarioKeepsTheCareerRules) {
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s) {
            SCOPED_TRACE(testing::Message() << "tier " << t << " scenario " << s);
            EXPECT_EQ(LM::route[t][s], t + 1);
            // A trip from 6 to 1 needs spline 1 and one from 1 to 2 needs spline 0, so swapping
            // the stations of a scenario means changing its spline entry too.
            EXPECT_EQ(LM::spline[t][s],
                      LM::from[t][s] > LM::to[t][s] ? 1 : 0); // reverse exactly when from > to
            EXPECT_NE(LM::from[t][s], LM::to[t][s]);
            // Comparing each tier with tier 0 is enough to make all three equal. A station,
            // weather or time changed in one tier has to be changed in the other two.
            EXPECT_EQ(LM::from[t][s], LM::from[0][s]); // tiers share stations, weather, time
            EXPECT_EQ(LM::weather[t][s], LM::weather[0][s]);
            EXPECT_EQ(LM::time[t][s], LM::time[0][s]);
            // Every fourth scenario of the middle tier, starting at index 2, has one middle car;
            // all the others have three.
            const bool single = t == 1 && (s == 2 || s == 6 || s == 10 || s == 14);
            EXPECT_EQ(LM::carCount[t][s], single ? 1 : 3);
            EXPECT_GE(LM::train[t][s], 1);
            EXPECT_LE(LM::train[t][s], 11);
            EXPECT_GE(LM::weather[t][s], 1);
            EXPECT_LE(LM::weather[t][s], 5);
        }
}

TEST(StationMarksTest, MarksByRouteDirectionAndStation) {
    EXPECT_FLOAT_EQ(Game::stationPos[2][0][2], 1576.9f); // the only mark with a fraction
    EXPECT_FLOAT_EQ(Game::stationPos[1][0][1], 150);
    EXPECT_FLOAT_EQ(Game::stationPos[1][1][6], 12848);
    EXPECT_FLOAT_EQ(Game::stationPos[3][1][5], 10737);
    for (int r = 0; r < 4; ++r)
        for (int d = 0; d < 2; ++d) {
            // Stations count from 1, so entry 0 holds 0. The comparison below therefore starts
            // with station 2 against station 1, and r > 0 leaves out route 0, whose zeros could
            // not pass a strict increase.
            EXPECT_EQ(Game::stationPos[r][d][0], 0);
            for (int st = 2; r > 0 && st <= 6; ++st)
                EXPECT_GT(Game::stationPos[r][d][st], Game::stationPos[r][d][st - 1]);
        }
    for (int st = 0; st <= 6; ++st)
        EXPECT_EQ(Game::stationPos[0][0][st], 0);
}

// ---------------------------------------------------------------- first-run step

class FirstRunTest : public velmora::gametest::PrefsTest {};

TEST_F(FirstRunTest, FreshInstallationRunsEveryBlock) {
    LM::firstRunStep();
    EXPECT_EQ(PlayerPrefs::GetInt("playService"), 0); // block 6 wrote 1, block 11 then 0
    EXPECT_EQ(PlayerPrefs::GetInt("braking"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("toQR"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("carQR"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("hint"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("unit"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("masterV"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("engineV"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "English");
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(PlayerPrefs::GetInt("angleisOn" + std::to_string(n)), 1);
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s) {
            std::string key = "Tier" + std::to_string(t) + "Scenario" + std::to_string(s);
            // GetInt also gives 0 for a key that was never stored, so HasKey is what shows that
            // the scenarios from index 3 on were really written as 0.
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
            EXPECT_EQ(PlayerPrefs::GetInt(key), s < 3 ? 1 : 0) << key;
        }
    for (const auto& b : LM::firstRunBlocks)
        EXPECT_EQ(b.marker->getInt(), 1) << b.marker->key;
    // Keys no block writes start at 0.
    for (const char* k : {"careerLevel", "previousTotal", "popCount", "LastPressedScenario1",
                          "BestScoreT2S14", "lastUsedCam", "graphicDefault", "graphics"})
        EXPECT_EQ(PlayerPrefs::GetInt(k), 0) << k;
    EXPECT_FALSE(PlayerPrefs::HasKey("lastUsedCam"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BundleCode"));
}

TEST_F(FirstRunTest, AppliedBlocksAreNeverRepeated) {
    LM::firstRunStep();
    PlayerPrefs::SetInt("braking", 0); // the player's own choices stay
    PlayerPrefs::SetInt("Tier0Scenario5", 2);
    PlayerPrefs::SetString("Language", "Deutsch");
    // The second call finds all markers set. A block running again would show at once: braking
    // would return to 1, Tier0Scenario5 to 0 and the language to English.
    EXPECT_TRUE(LM::firstRunStep()); // the language was chosen before
    EXPECT_EQ(PlayerPrefs::GetInt("braking"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Tier0Scenario5"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Deutsch");
}

TEST_F(FirstRunTest, AnOlderInstallationGetsOnlyTheNewBlock) {
    LM::firstRunStep();
    PlayerPrefs::SetInt("playService", 1);
    PlayerPrefs::SetInt("braking", 0);
    // An installation from before block 11: its marker is missing.
    PlayerPrefs::wipeForTests();
    // With these markers set by hand and no values behind them, whatever the next call stores can
    // only come from block 11.
    for (const auto& b : LM::firstRunBlocks)
        if (b.number != 11) b.marker->setInt(1);
    PlayerPrefs::SetInt("playService", 1);
    PlayerPrefs::SetInt("braking", 0);
    LM::firstRunStep();
    EXPECT_EQ(PlayerPrefs::GetInt("playService"), 0); // automatic sign-in switched on
    EXPECT_EQ(PlayerPrefs::GetInt("braking"), 0);     // block 7 did not run again
    // A fresh run stores tierUnlocked as 1, so its absence shows that the block writing it was
    // skipped.
    EXPECT_FALSE(PlayerPrefs::HasKey("tierUnlocked"));
}

TEST_F(FirstRunTest, TheMenuHidesTheLanguageMenuOnceALanguageWasChosen) {
    for (bool chosenBefore : {false, true}) {
        SCOPED_TRACE(chosenBefore ? "language chosen before" : "first launch");
        PlayerPrefs::wipeForTests();
        // The preferences are static and do not belong to a world, so a step run here is already
        // in the past when the scene below loads.
        if (chosenBefore) LM::firstRunStep();
        HeadlessWorld world;
        SceneManager::registerBuilder("FirstRunMenu", [](Scene&) {
            GameObject::Create("LanguageMenu");
            GameObject::Create("LevelManagement")->AddComponent<LevelManagement>();
        });
        world.loadScene("FirstRunMenu");
        // On the first launch the menu must be found, giving false on both sides; in the second
        // pass it must be gone, giving true on both.
        EXPECT_EQ(GameObject::Find("LanguageMenu") == nullptr, chosenBefore);
        EXPECT_EQ(PlayerPrefs::GetInt("initPrefs11"), 1);
    }
}

} // namespace
