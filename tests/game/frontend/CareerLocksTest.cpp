/*
 * Checks which career tiers and scenarios open and what the menu shows for them, starting from the
 * preferences that the first-run step leaves behind. A test writes stored values or menu statics,
 * calls a career function, and reads the returned view, the LevelManagement and MenuScript
 * statics, or the store. Tiers are counted in two ways: stored values, scenario buttons and panels
 * take them from 0, while enterTier, tierDependency, tierView, the lock images and the swipes take
 * them from 1.
 */
#include "game/frontend/CareerLocks.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/PrefKey.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace velmora;
using namespace velmora::game;

namespace {

// The lambda keeps its own copy of the set, so the predicate stays valid after the argument is
// gone; present({}) answers false for every id.
AssetAvailable present(std::set<int> ids) {
    return [ids](int id) { return ids.contains(id); };
}

class CareerLocksTest : public gametest::PrefsTest {
  protected:
    // The base set-up has to come first, so that the first-run step works on the preferences it
    // prepares. The tests then count on scenarios 0 to 2 of each tier being open and the rest
    // locked.
    void SetUp() override {
        gametest::PrefsTest::SetUp();
        LevelManagement::firstRunStep();
    }
};

TEST_F(CareerLocksTest, AFreshCareerOpensTheFirstThreeScenariosOfEveryTierOnTheFirst) {
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s) {
            SCOPED_TRACE("tier " + std::to_string(t) + " scenario " + std::to_string(s));
            const career::ScenarioButton b = career::scenarioButton(t, s);
            // Scenarios 0, 1 and 2 are open and 3 to 14 locked. Without a best score the text is
            // empty, not "0 XP".
            EXPECT_EQ(b.playableIcon, s <= 2);
            EXPECT_FALSE(b.completedMark);
            EXPECT_EQ(b.scoreText, "");
        }
    MenuScript::tierUnlocked = 1;
    // Tier 1 is playable with no content present, and it becomes LevelManagement::tier 0.
    career::enterTier(1, present({}));
    EXPECT_EQ(LevelManagement::tier, 0);
    EXPECT_EQ(LevelManagement::scenario, 0);
    EXPECT_EQ(MenuScript::dependency, Dependency::playable);
}

TEST_F(CareerLocksTest, AButtonShowsTheStoredStateOfItsScenario) {
    // State 2 means completed, which shows both the playable icon and the mark; state 1 shows the
    // icon alone. Index 14 is the last of a tier and is displayed as 15.
    prefs::tierScenario.setInt(1, 14, 2);
    prefs::bestScore.setInt(1, 14, 1234);
    const career::ScenarioButton done = career::scenarioButton(1, 14);
    EXPECT_EQ(done.name, "Scenario 15");
    EXPECT_TRUE(done.playableIcon);
    EXPECT_TRUE(done.completedMark);
    EXPECT_EQ(done.scoreText, "1234 XP");
    const career::ScenarioButton open = career::scenarioButton(1, 2);
    EXPECT_EQ(open.name, "Scenario 3");
    EXPECT_TRUE(open.playableIcon);
    EXPECT_FALSE(open.completedMark);
    // Storing a completion directly for scenario 14 opens nothing else, so scenario 3 is still
    // locked.
    EXPECT_FALSE(career::scenarioButton(1, 3).playableIcon);
}

TEST_F(CareerLocksTest, ATierOpensOnItsLastPressedScenarioAndFillsThePanelWithIt) {
    // Scenario 7 is locked after the first run, so it must be opened here; otherwise the stored
    // last press would be refused and the tier would open on scenario 0.
    prefs::tierScenario.setInt(0, 7, 1);
    prefs::lastPressedScenario.setInt(0, 7);
    MenuScript::tierUnlocked = 1;
    career::enterTier(1, present({}));
    EXPECT_EQ(LevelManagement::scenario, 7);
    // The panel is filled from the statics that enterTier has just set, so the tier must be
    // entered before this call.
    const career::ScenarioPanel p =
        career::loadScenarioData(LevelManagement::tier, LevelManagement::scenario);
    EXPECT_EQ(p.scenarioValue, "SCENARIO 8");
    EXPECT_EQ(p.fromValue, "Calatayud");
    EXPECT_EQ(p.toValue, "Camp de Tarragona");
    EXPECT_EQ(p.stationValue, "3");
    EXPECT_EQ(p.timeValue, "18:00");
    EXPECT_EQ(p.xpValue, "400 XP");
    EXPECT_EQ(p.trainPicture, 2);
    EXPECT_EQ(p.weatherPicture, 5);
}

TEST_F(CareerLocksTest, AStoredLastScenarioThatIsNoOpenOneOpensTheTierOnItsFirst) {
    // stored last pressed -> scenario the tier opens on
    prefs::tierScenario.setInt(2, 14, 2);
    // 14 is completed and 2 is open, so both are kept. 3 is locked, and 15 and -1 lie outside 0 to
    // 14, so these fall back to 0.
    const int rows[][2] = {{14, 14}, {2, 2}, {3, 0}, {15, 0}, {-1, 0}};
    MenuScript::tierUnlocked = 3;
    for (const auto& [stored, opened] : rows) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        // Written past the key's own check, as a hand-edited or damaged file holds it.
        PlayerPrefs::SetInt(prefs::lastPressedScenario.key(2), stored);
        career::enterTier(3, present({1}));
        EXPECT_EQ(LevelManagement::scenario, opened);
        // The scenario actually opened is also written back, which replaces an unusable stored
        // value.
        EXPECT_EQ(prefs::lastPressedScenario.getInt(2), opened);
    }
}

TEST_F(CareerLocksTest, SelectingALockedScenarioDoesNothing) {
    // scenarioSelected takes only the scenario and works on the current tier, so the tier is set
    // first.
    LevelManagement::tier = 1;
    EXPECT_TRUE(career::scenarioSelected(2));
    EXPECT_FALSE(career::scenarioSelected(3));
    // The refused press on 3 changes neither the current scenario nor the stored one; both keep
    // the 2 of the press before.
    EXPECT_EQ(LevelManagement::scenario, 2);
    EXPECT_EQ(prefs::lastPressedScenario.getInt(1), 2);
    prefs::tierScenario.setInt(1, 3, 1);
    EXPECT_TRUE(career::scenarioSelected(3));
    EXPECT_EQ(prefs::lastPressedScenario.getInt(1), 3);
}

TEST_F(CareerLocksTest, ATierOpensWithTheStoredValueAndNeedsItsEnvironment) {
    using enum Dependency;
    struct Case {
        // tierCount is the tier asked about, from 1; tierUnlocked is the highest tier opened so
        // far.
        int tierCount, tierUnlocked;
        // Ids the predicate reports as present. Tier 2 needs id 0, tier 3 needs id 1, and tier 1
        // needs none.
        std::set<int> content;
        // The lock is decided before the content: tier 2 with tierUnlocked 1 is locked even though
        // ids 0 and 1 are both present.
        Dependency expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, {},     playable}, // before the stored value is copied in
        {1, 1, {},     playable},
        {2, 1, {0, 1}, locked},   {2, 2, {},  downloadable}, {2, 2, {1}, downloadable}, {2, 2, {0}, playable},
        {3, 2, {0, 1}, locked},   {3, 3, {0}, downloadable}, {3, 3, {1}, playable},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tierCount) + ", unlocked " + std::to_string(c.tierUnlocked));
        EXPECT_EQ(career::tierDependency(c.tierCount, c.tierUnlocked, present(c.content)), c.expected);
        // enterTier takes the unlocked tier from this static rather than as an argument, and must
        // reach the same answer as tierDependency.
        MenuScript::tierUnlocked = c.tierUnlocked;
        career::enterTier(c.tierCount, present(c.content));
        EXPECT_EQ(MenuScript::dependency, c.expected);
        // The tier becomes current whatever its dependency is: entering the locked tier 2 still
        // sets index 1.
        EXPECT_EQ(LevelManagement::tier, c.tierCount - 1);
    }
}

TEST_F(CareerLocksTest, TheLockImagesAndSwipesStopAtTheirBoundaries) {
    // The lock image shows while the tier number is above the unlocked one, and goes as soon as
    // they are equal.
    EXPECT_TRUE(career::tierLockShown(2, 1));
    EXPECT_FALSE(career::tierLockShown(2, 2));
    EXPECT_TRUE(career::tierLockShown(3, 2));
    EXPECT_FALSE(career::tierLockShown(3, 3));
    // Swiping stays within tiers 1 to 3: from 2 it reaches 3 or 1, and a further swipe stays
    // there.
    EXPECT_EQ(career::swipePTier(2), 3);
    EXPECT_EQ(career::swipePTier(3), 3);
    EXPECT_EQ(career::swipeNTier(2), 1);
    EXPECT_EQ(career::swipeNTier(1), 1);
}

TEST_F(CareerLocksTest, TheTierViewSaysHowALockedTierOpens) {
    const career::TierView locked = career::tierView(2, Dependency::locked);
    EXPECT_EQ(locked.tierName, "AUGSBURG      ⇌       MUNICH");
    EXPECT_EQ(locked.tierValue, "TIER 2");
    // The 10 in this text is the number of completions at which CareerProgress::unlockTier opens
    // the next tier, so the two have to change together.
    EXPECT_EQ(locked.lockedText, "Complete 10 scenarios of TIER 1\nto unlock TIER 2");
    EXPECT_FALSE(locked.showButtons);
    const career::TierView download = career::tierView(3, Dependency::downloadable);
    EXPECT_EQ(download.nextLabel, "Download");
    EXPECT_FALSE(download.showButtons);
    const career::TierView play = career::tierView(1, Dependency::playable);
    EXPECT_EQ(play.tierName, "MADRID      ⇌       BARCELONA");
    EXPECT_EQ(play.nextLabel, "Play");
    EXPECT_TRUE(play.showButtons);
}

TEST_F(CareerLocksTest, ABackwardsScenarioNamesItsStationsByTheirForwardNumbers) {
    // Tier and scenario both count from 0 here. Tier 0 scenario 1 runs from Calatayud to Madrid
    // Atocha, against the direction in which the tier name lists its ends.
    struct Case {
        int tier, scenario;
        const char *from, *to, *stops, *xp;
    };
    // clang-format off
    const Case cases[] = {
        {0,  1, "Calatayud",          "Madrid Atocha",   "1", "400 XP"},
        {1, 11, "Merring",            "Gröbenzell",      "3", "400 XP"},
        {2, 14, "Paris-Gare de Lyon", "Milano Centrale", "5", "1000 XP"},
        {2,  0, "Milano Centrale",    "Turin",           "1", "1000 XP"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + " scenario " + std::to_string(c.scenario));
        // The panel depends on its arguments alone, so no tier has to be entered first.
        const career::ScenarioPanel p = career::loadScenarioData(c.tier, c.scenario);
        EXPECT_EQ(p.fromValue, c.from);
        EXPECT_EQ(p.toValue, c.to);
        EXPECT_EQ(p.stationValue, c.stops);
        EXPECT_EQ(p.xpValue, c.xp);
    }
}

} // namespace
