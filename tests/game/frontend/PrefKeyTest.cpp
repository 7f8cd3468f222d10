/*
 * Checks the key table and the prefs:: handles against the store: how a family's keys are joined,
 * what the table holds for a key, and what a read gives when the value is missing, out of range or
 * of the wrong type. The store tests go through the one PlayerPrefs and count on starting with no
 * keys in it. They often write with PlayerPrefs directly, because the handles refuse a value
 * outside their range, and then read through the handle to see what the game would get. Others
 * write through the handle and look at the raw store.
 */
#include "game/frontend/PrefKey.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/drive/LevelManagement.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace velmora;
using namespace velmora::game;

namespace {

// A key is the prefix, the first index, the joining text and the second index, with no padding:
// "Tier", 0, "Scenario", 3 gives "Tier0Scenario3". These are the names in the store, so a
// different joint would no longer find values already saved.
TEST(PrefKeyTest, FamiliesJoinTheirPartsDirectly) {
    EXPECT_EQ(prefs::tierScenario.key(0, 3), "Tier0Scenario3");
    EXPECT_EQ(prefs::bestScore.key(2, 14), "BestScoreT2S14");
    EXPECT_EQ(prefs::angleisOn.key(6), "angleisOn6");
    EXPECT_EQ(prefs::lastPressedScenario.key(1), "LastPressedScenario1");
}

// ---------------------------------------------------------------- the table

struct Row {
    const char* key;
    PrefType type;
    int min, max;
    // 0 for a String row; its first-run text is compared on its own after the loop.
    int firstRun;
    // The first-run block that writes the key, or 0 when no block does.
    int block;
};

TEST(PrefTableTest, KeysReadAsTheMenuKeepsThem) {
    // The two ends of int stand for a side without a limit: careerLevel has only a floor of 0, and
    // masterV takes any int.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const Row rows[] = {
        // key                  type              min max first block
        {"tierUnlocked", PrefType::Int, 1, 3, 1, 1},
        {"Tier0Scenario0", PrefType::Int, 0, 2, 1, 1},
        {"Tier1Scenario2", PrefType::Int, 0, 2, 1, 1}, // the last open from the start
        {"Tier1Scenario3", PrefType::Int, 0, 2, 0, 1}, // the first locked
        {"Tier2Scenario14", PrefType::Int, 0, 2, 0, 1},
        {"LastPressedScenario2", PrefType::Int, 0, 14, 0, 0},
        {"BestScoreT2S14", PrefType::Int, lo, hi, 0, 0},
        {"careerLevel", PrefType::Int, 0, hi, 0, 0},
        {"trainQR", PrefType::Int, 1, 12, 1, 1},
        {"toQR", PrefType::Int, 1, 6, 2, 1},
        {"carQR", PrefType::Int, 1, 5, 3, 2},
        {"roamCount", PrefType::Int, 0, 1, 0, 4},
        {"angleisOn0", PrefType::Int, 0, 1, 1, 4},
        {"angleisOn6", PrefType::Int, 0, 1, 1, 4},
        {"braking", PrefType::Int, 0, 1, 1, 4},
        {"graphicDefault", PrefType::Int, 0, 1, 0, 10},
        {"playService", PrefType::Int, 0, 1, 0, 11},
        {"masterV", PrefType::Int, lo, hi, 10, 4},
        {"Language", PrefType::String, lo, hi, 0, 5},
        {"lastUsedCam", PrefType::Int, -1, 5, 0, 0},
        {"PressedStorePage", PrefType::Int, 0, 3, 0, 0},
        {"XMLString", PrefType::String, lo, hi, 0, 0},
        {"initPrefs11", PrefType::Int, lo, hi, 1, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const PrefEntry* e = findPref(r.key);
        // Ends the whole test at the first key not found, so e is not read through null below.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, r.type);
        EXPECT_EQ(e->range.min, r.min);
        EXPECT_EQ(e->range.max, r.max);
        EXPECT_EQ(e->firstRun, r.firstRun);
        EXPECT_EQ(e->block, r.block);
        EXPECT_FALSE(e->gameOwn);
    }
    EXPECT_EQ(findPref("Language")->firstRunText, "English");
    ASSERT_NE(findPref("stopAid"), nullptr);
    EXPECT_TRUE(findPref("stopAid")->gameOwn);
}

// The last members are tier 2, scenario 14 and angle 6, so one step past each of them, or an index
// of -1, finds nothing. A bare prefix and a key with a trailing space show that the whole text has
// to match.
TEST(PrefTableTest, NothingPastAFamilysIndicesIsAKey) {
    for (const char* k : {"Tier3Scenario0", "Tier0Scenario15", "Tier-1Scenario0", "LastPressedScenario3",
                          "BestScoreT0S15", "BestScoreT3S0", "angleisOn7", "angleisOn-1", "Tier", "hint "})
        EXPECT_EQ(findPref(k), nullptr) << k;
}

TEST(PrefTableTest, EveryKeyIsOnceInTheTableWithItsFirstRunValueInRange) {
    std::set<std::string> seen;
    for (const PrefEntry& e : allPrefs()) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(seen.insert(e.key).second);
        // A stored value out of range reads as the first-run value, so that value has to lie in
        // the range itself or the fallback would break the same rule.
        EXPECT_TRUE(e.range.contains(e.firstRun));
        EXPECT_FALSE(e.meaning.empty());
    }
}

// ---------------------------------------------------------------- against the store

class PrefStoreTest : public velmora::gametest::PrefsTest {};

// What the first-run step writes and what the table says it writes are one and the same.
TEST_F(PrefStoreTest, TheFirstRunStepWritesExactlyTheTablesFirstRunValues) {
    LevelManagement::firstRunStep();
    for (const PrefEntry& e : allPrefs()) {
        SCOPED_TRACE(e.key);
        // Checked both ways: a key with a block must be there after the step, and a key with block
        // 0 must still be absent.
        EXPECT_EQ(PlayerPrefs::HasKey(e.key), e.block != 0);
        if (e.block == 0) continue;
        if (e.type == PrefType::String)
            EXPECT_EQ(PlayerPrefs::GetString(e.key), e.firstRunText);
        else
            EXPECT_EQ(PlayerPrefs::GetInt(e.key), e.firstRun);
    }
}

struct StoredCase {
    const char* what;
    const char* key;
    // Put in the store under key with no range check, so it can be a value the handle would
    // refuse.
    int stored;
    // A plain function pointer, so the lambdas capture nothing and carry the family indices in
    // their bodies.
    int (*read)();
    int reads;
};

// An out-of-range value is replaced, not moved to the nearest end: train 13 reads as 1, not 12.
// For a family the fallback belongs to the member, so an unknown state 3 reads as 1 for scenario 2
// of tier 1 but as 0 for scenario 3.
TEST_F(PrefStoreTest, AStoredValueOutsideItsRangeReadsAsItsFirstRunValue) {
    constexpr int lo = std::numeric_limits<int>::min();
    const StoredCase cases[] = {
        {"a train past the last", "trainQR", 13, [] { return prefs::trainQR.getInt(); }, 1},
        {"the last train", "trainQR", 12, [] { return prefs::trainQR.getInt(); }, 12},
        {"no train", "trainQR", 0, [] { return prefs::trainQR.getInt(); }, 1},
        {"a tier past the last", "tierUnlocked", 4, [] { return prefs::tierUnlocked.getInt(); }, 1},
        {"the last tier", "tierUnlocked", 3, [] { return prefs::tierUnlocked.getInt(); }, 3},
        {"the station view, never stored", "lastUsedCam", 6, [] { return prefs::lastUsedCam.getInt(); }, 0},
        {"the lowest view", "lastUsedCam", -1, [] { return prefs::lastUsedCam.getInt(); }, -1},
        {"below the lowest view", "lastUsedCam", -2, [] { return prefs::lastUsedCam.getInt(); }, 0},
        {"a store tab past the last", "PressedStorePage", 4, [] { return prefs::pressedStorePage.getInt(); },
         0},
        {"an unknown state of an open scenario", "Tier1Scenario2", 3,
         [] { return prefs::tierScenario.getInt(1, 2); }, 1},
        {"an unknown state of a locked scenario", "Tier1Scenario3", 3,
         [] { return prefs::tierScenario.getInt(1, 3); }, 0},
        {"a completed scenario", "Tier2Scenario14", 2, [] { return prefs::tierScenario.getInt(2, 14); }, 2},
        {"a negative scenario state", "Tier0Scenario0", -1, [] { return prefs::tierScenario.getInt(0, 0); },
         1},
        {"a view switch neither on nor off", "angleisOn3", 2, [] { return prefs::angleisOn.getInt(3); }, 1},
        {"a view switched off", "angleisOn6", 0, [] { return prefs::angleisOn.getInt(6); }, 0},
        {"a selection past the last scenario", "LastPressedScenario0", 15,
         [] { return prefs::lastPressedScenario.getInt(0); }, 0},
        {"a negative career level", "careerLevel", -1, [] { return prefs::careerLevel.getInt(); }, 0},
        {"any volume value", "masterV", lo, [] { return prefs::masterV.getInt(); }, lo},
    };
    for (const StoredCase& c : cases) {
        PlayerPrefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.reads) << c.what;
    }
}

// A key that is there with the wrong type is not the same as a missing one: it gives the first-run
// value, here 10 and "English", even though no first-run block has run.
TEST_F(PrefStoreTest, AKeyHoldingTheOtherKindReadsAsItsFirstRunValue) {
    PlayerPrefs::SetString("masterV", "loud");
    PlayerPrefs::SetInt("Language", 3);
    EXPECT_EQ(prefs::masterV.getInt(), 10);
    EXPECT_EQ(prefs::language.getString(), "English");
}

// The game stopped between a block's marker and its values: the block never runs again, so
// what it should have written must not read as 0 (a career with every scenario locked).
TEST_F(PrefStoreTest, ValuesOfABlockCutShortReadAsTheirFirstRunValues) {
    // Stores only the two markers, as if the game had stopped right after them. The values of
    // blocks 1 and 5, toQR and Language among them, are still absent but read as 2 and "English".
    prefs::initPrefs.writeFirstRun();
    prefs::initPrefs5.writeFirstRun();
    EXPECT_EQ(prefs::tierUnlocked.getInt(), 1);
    EXPECT_EQ(prefs::toQR.getInt(), 2);
    EXPECT_EQ(prefs::tierScenario.getInt(0, 0), 1);
    // Scenarios 0 to 2 of a tier start open and the later ones locked, so the fallback is 1 here
    // and 0 for scenario 3 below.
    EXPECT_EQ(prefs::tierScenario.getInt(2, 2), 1);
    EXPECT_EQ(prefs::tierScenario.getInt(0, 3), 0);
    EXPECT_EQ(prefs::language.getString(), "English");
    // Blocks that have not run and keys no block writes still read as never written.
    EXPECT_EQ(prefs::hint.getInt(), 0);
    // The first-run value is 1, but the marker of its block 4 is not stored, so the missing key
    // reads as 0.
    EXPECT_EQ(prefs::angleisOn.getInt(0), 0);
    EXPECT_EQ(prefs::careerLevel.getInt(), 0);
    EXPECT_EQ(prefs::xmlString.getString(), "");
    // What the player changed after the block stays theirs.
    prefs::tierScenario.setInt(0, 0, 2);
    EXPECT_EQ(prefs::tierScenario.getInt(0, 0), 2);
}

// With no marker stored the first-run values do not come in yet: the language reads as empty text,
// not as "English".
TEST_F(PrefStoreTest, BeforeTheFirstRunKeysReadAsNeverWritten) {
    EXPECT_EQ(prefs::careerLevel.getInt(), 0);
    EXPECT_EQ(prefs::popCount.getInt(), 0);
    EXPECT_EQ(prefs::bestScore.getInt(2, 14), 0);
    EXPECT_EQ(prefs::language.getString(), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("popCount")); // reading writes nothing
}

struct SliderCase {
    float value;
    int stored;
};

// The cut goes towards zero, so -1.5 gives -1 and not -2. Values too large for an int have to be
// limited before the conversion, which C++ leaves undefined for them; 1e10 and infinity both end
// at the largest int.
TEST_F(PrefStoreTest, ASliderValueIsStoredCutToItsWholePart) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const SliderCase cases[] = {
        {7.6f, 7},   {7.0f, 7},   {0.99f, 0},   {-0.5f, 0},
        {-1.5f, -1}, {1e10f, hi}, {-1e10f, lo}, {std::numeric_limits<float>::infinity(), hi},
    };
    for (const SliderCase& c : cases) {
        prefs::masterV.setSlider(c.value);
        // Reads the store directly, so the handle's fallback cannot hide a wrongly stored value.
        EXPECT_EQ(PlayerPrefs::GetInt("masterV"), c.stored) << c.value;
    }
}

TEST_F(PrefStoreTest, ASliderValueIsHeldToTheKeysRange) {
    // A key made only for this test and not in the table: setSlider goes by the range the handle
    // carries. A value past an end stops at that end and does not turn into the first-run value 5,
    // unlike an out-of-range read.
    constexpr PrefKey ten{"sliderTen", PrefType::Int, 5, "", 0, "a slider of 0 to 10", {0, 10}};
    ten.setSlider(10.7f);
    EXPECT_EQ(PlayerPrefs::GetInt("sliderTen"), 10);
    ten.setSlider(-3.2f);
    EXPECT_EQ(PlayerPrefs::GetInt("sliderTen"), 0);
}

// Comparisons with NaN are false, so limiting to a range does not catch it, and it has no whole
// part to store. The 6 must stay and the log must name the key.
TEST_F(PrefStoreTest, ASliderValueThatIsNoNumberLeavesTheStoredValue) {
    prefs::engineV.setInt(6);
    Log::startCapture();
    prefs::engineV.setSlider(std::nanf(""));
    Log::stopCapture();
    EXPECT_EQ(PlayerPrefs::GetInt("engineV"), 6);
    EXPECT_TRUE(Log::contains("engineV"));
}

#ifndef NDEBUG
// Built only without NDEBUG, as the standard assert is. The second argument is searched for in
// what the dying process prints, so the message has to name the very key that was asked for.
TEST(PrefKeyDeathTest, AKeyPastAFamilysIndicesOrAValueOutsideTheRangeIsTheCallersError) {
    // This style runs the test binary again for each death check instead of carrying on from a
    // forked copy, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(prefs::tierScenario.key(3, 0), "Tier3Scenario0");
    EXPECT_DEATH(prefs::tierScenario.key(0, 15), "Tier0Scenario15");
    EXPECT_DEATH(prefs::angleisOn.getInt(-1), "angleisOn-1");
    EXPECT_DEATH(prefs::angleisOn.key(7), "angleisOn7");
    // A family with one index given two is also the caller's error, though both indices are small.
    EXPECT_DEATH(prefs::lastPressedScenario.key(0, 0), "LastPressedScenario0");
    EXPECT_DEATH(prefs::trainQR.setInt(13), "trainQR");
    EXPECT_DEATH(prefs::lastUsedCam.setInt(6), "lastUsedCam");
}
#endif

} // namespace
