/*
 * Runs the quick drive's pickers and screens and checks that three things agree: the MenuScript
 * statics, the prefs:: keys in the store and the texts handed to the screen. A picker changes its
 * static and stores the new value when it moved; loadQuickSelection goes the other way, from the
 * store into the statics, and puts bad values right. The loading screen is then made from the
 * statics. These are shared by the whole program, so the tests set the ones they depend on and
 * some reset them between cases. Which downloads are present comes in as a function, so locks and
 * missing content can be mixed freely.
 */
#include "game/frontend/QuickPicker.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frontend/PrefKey.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velmora;
using namespace velmora::game;
using M = MenuScript;

namespace {

// The lambda keeps its own copy of the set, so the function it returns can outlive the argument.
// An id not in the set counts as missing.
AssetAvailable present(std::set<int> ids) {
    return [ids](int id) { return ids.contains(id); };
}
const std::set<int> none{};
// The cases for locked trains and routes use this set, so that missing content cannot be the
// reason for the result.
const std::set<int> all{0, 1, 2, 3};

class QuickPickerTest : public gametest::PrefsTest {};

struct PickerCase {
    const char* picker;
    // Returns whether the value moved. The N functions step down and the P functions step up: carN
    // takes 2 to 1 and carP takes 1 to 2.
    bool (*op)();
    // The static the picker steps. Its address also tells the test whether the row is for the
    // first or the last station.
    int* value;
    const PrefKey* key;
    int start;
    int other; // the other station picker's value; 0 for the others
    // Equal to start when the picker has to stay put; it must then return false and store nothing.
    int expected;
};

// clang-format off
const PickerCase pickerCases[] = {
    // cars 1-5, no wrap
    {"carN",     quick::carNFunc,     &M::carCount,     &prefs::carQR,     1, 0, 1},
    {"carN",     quick::carNFunc,     &M::carCount,     &prefs::carQR,     2, 0, 1},
    {"carN",     quick::carNFunc,     &M::carCount,     &prefs::carQR,     5, 0, 4},
    {"carP",     quick::carPFunc,     &M::carCount,     &prefs::carQR,     1, 0, 2},
    {"carP",     quick::carPFunc,     &M::carCount,     &prefs::carQR,     4, 0, 5},
    {"carP",     quick::carPFunc,     &M::carCount,     &prefs::carQR,     5, 0, 5},
    // weather 1-5, no wrap
    {"weatherN", quick::weatherNFunc, &M::weatherCount, &prefs::weatherQR, 1, 0, 1},
    {"weatherN", quick::weatherNFunc, &M::weatherCount, &prefs::weatherQR, 2, 0, 1},
    {"weatherP", quick::weatherPFunc, &M::weatherCount, &prefs::weatherQR, 4, 0, 5},
    {"weatherP", quick::weatherPFunc, &M::weatherCount, &prefs::weatherQR, 5, 0, 5},
    // time of day 1-5, no wrap
    {"timeN",    quick::timeNFunc,    &M::timeCount,    &prefs::timeQR,    1, 0, 1},
    {"timeN",    quick::timeNFunc,    &M::timeCount,    &prefs::timeQR,    5, 0, 4},
    {"timeP",    quick::timePFunc,    &M::timeCount,    &prefs::timeQR,    1, 0, 2},
    {"timeP",    quick::timePFunc,    &M::timeCount,    &prefs::timeQR,    5, 0, 5},
    // first station 1-6, never the last station
    {"fromN",    quick::fromNFunc,    &M::fromCount,    &prefs::fromQR,    1, 3, 1},
    {"fromN",    quick::fromNFunc,    &M::fromCount,    &prefs::fromQR,    2, 1, 2}, // cannot step past the last
    {"fromN",    quick::fromNFunc,    &M::fromCount,    &prefs::fromQR,    3, 2, 1}, // skips the last
    {"fromN",    quick::fromNFunc,    &M::fromCount,    &prefs::fromQR,    6, 1, 5},
    {"fromP",    quick::fromPFunc,    &M::fromCount,    &prefs::fromQR,    5, 6, 5}, // cannot step past the last
    {"fromP",    quick::fromPFunc,    &M::fromCount,    &prefs::fromQR,    4, 5, 6}, // skips the last
    {"fromP",    quick::fromPFunc,    &M::fromCount,    &prefs::fromQR,    1, 3, 2},
    {"fromP",    quick::fromPFunc,    &M::fromCount,    &prefs::fromQR,    6, 1, 6},
    // last station 1-6, never the first station
    {"toN",      quick::toNFunc,      &M::toCount,      &prefs::toQR,      1, 4, 1},
    {"toN",      quick::toNFunc,      &M::toCount,      &prefs::toQR,      2, 1, 2},
    {"toN",      quick::toNFunc,      &M::toCount,      &prefs::toQR,      3, 2, 1},
    {"toN",      quick::toNFunc,      &M::toCount,      &prefs::toQR,      6, 2, 5},
    {"toP",      quick::toPFunc,      &M::toCount,      &prefs::toQR,      5, 6, 5},
    {"toP",      quick::toPFunc,      &M::toCount,      &prefs::toQR,      1, 2, 3},
    {"toP",      quick::toPFunc,      &M::toCount,      &prefs::toQR,      5, 1, 6},
    {"toP",      quick::toPFunc,      &M::toCount,      &prefs::toQR,      6, 3, 6},
};
// clang-format on

TEST_F(QuickPickerTest, EveryPickerStepsWithinItsRangeAndStopsAtItsEnds) {
    for (const PickerCase& c : pickerCases) {
        SCOPED_TRACE(std::string(c.picker) + " from " + std::to_string(c.start) + ", other " +
                     std::to_string(c.other));
        gametest::resetGameStatics();
        M::routeCount = 1;
        // Both stations are cleared before the start value goes in, as the other order would wipe
        // the start of a station row.
        M::fromCount = M::toCount = 0;
        *c.value = c.start;
        // Gives the opposite station its place. For fromN from 3 with other 2, the last station is
        // 2, so the step down passes over it and ends at 1.
        if (c.value == &M::fromCount) M::toCount = c.other;
        if (c.value == &M::toCount) M::fromCount = c.other;
        // A mark no picker writes, past the key's own check: still there when it stays put.
        const std::string key(c.key->key);
        PlayerPrefs::SetInt(key, -1);
        const bool moved = c.op();
        EXPECT_EQ(*c.value, c.expected);
        EXPECT_EQ(moved, c.expected != c.start);
        // Read directly from the store: the handle would turn the -1 into the key's first-run
        // value and hide whether anything was written.
        EXPECT_EQ(PlayerPrefs::GetInt(key), moved ? c.expected : -1);
    }
}

// Tries the 30 pairs of different stations with the four pickers, 120 steps in all, so that no mix
// of skipping and stopping at an end is left out.
TEST_F(QuickPickerTest, NoStationPickerLeadsFromADriveToOneThatGoesNowhere) {
    M::routeCount = 1;
    bool (*const ops[])() = {quick::fromNFunc, quick::fromPFunc, quick::toNFunc, quick::toPFunc};
    for (int from = 1; from <= 6; ++from)
        for (int to = 1; to <= 6; ++to) {
            // Equal stations are not a state the pickers can start from, so such a pair says
            // nothing about them.
            if (from == to) continue;
            for (bool (*op)() : ops) {
                SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
                // Both are set again for each picker, because the one before may have moved them.
                M::fromCount = from;
                M::toCount = to;
                op();
                EXPECT_NE(M::fromCount, M::toCount);
                EXPECT_GE(std::min(M::fromCount, M::toCount), 1);
                EXPECT_LE(std::max(M::fromCount, M::toCount), 6);
            }
        }
}

struct CheckCase {
    const char* what;
    std::string (*check)(int);
    // Station names depend on the route: station 1 is "Madrid Atocha" on route 1 and "Munich" on
    // route 2.
    int route;
    int state;
    const PrefKey* key;
    const char* shown;
};

TEST_F(QuickPickerTest, ACheckShowsTheValueAndStoresIt) {
    // clang-format off
    const CheckCase cases[] = {
        {"cars 5",        quick::carCheck,     1, 5, &prefs::carQR,     "5"},
        {"weather 1",     quick::weatherCheck, 1, 1, &prefs::weatherQR, "Clear"},
        {"weather 5",     quick::weatherCheck, 1, 5, &prefs::weatherQR, "Thunderstorm"},
        {"time 1",        quick::timeCheck,    1, 1, &prefs::timeQR,    "Morning"},
        {"time 5",        quick::timeCheck,    1, 5, &prefs::timeQR,    "Night"},
        {"from 1 route 1", quick::fromCheck,   1, 1, &prefs::fromQR,    "Madrid Atocha"},
        {"from 2 route 2", quick::fromCheck,   2, 2, &prefs::fromQR,    "Gröbenzell"},
        {"to 6 route 3",  quick::toCheck,      3, 6, &prefs::toQR,      "Paris-Gare de Lyon"},
        {"to 1 route 2",  quick::toCheck,      2, 1, &prefs::toQR,      "Munich"},
    };
    // clang-format on
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        M::routeCount = c.route;
        EXPECT_EQ(c.check(c.state), c.shown);
        // The value is stored by the check itself, without any picker step before it.
        EXPECT_EQ(c.key->getInt(), c.state);
    }
    // The statics keep what the last case of each kind left: the first station is 2 from the route
    // 2 row and the last station is 1. Reordering the table changes these numbers.
    EXPECT_EQ(M::carCount, 5);
    EXPECT_EQ(M::weatherCount, 5);
    EXPECT_EQ(M::timeCount, 5);
    EXPECT_EQ(M::fromCount, 2);
    EXPECT_EQ(M::toCount, 1);
}

// Counts on roamCount being 0 at the start. The returned number is the new state, and switching
// off is stored just as switching on is.
TEST_F(QuickPickerTest, FreeRoamTogglesItsLightAndStoresIt) {
    EXPECT_EQ(quick::freeRoamFunc(), 1);
    EXPECT_EQ(prefs::roamCount.getInt(), 1);
    EXPECT_TRUE(quick::frCheck(M::roamCount));
    EXPECT_EQ(quick::freeRoamFunc(), 0);
    EXPECT_EQ(prefs::roamCount.getInt(), 0);
    EXPECT_FALSE(quick::frCheck(M::roamCount));
}

struct LockCase {
    int number; // train or route
    int tierUnlocked;
    // The ids that are present. The same id serves different things in the two tests: 2 makes
    // trains 3 and 6 playable, while 0 does so for route 2.
    std::set<int> content;
    Dependency expected;
};

// The lock is looked at before the content: train 3 at tier 1 is locked even with everything
// present, and at tier 2 it is playable with id 2 but downloadable without it. Trains 1, 2 and 12
// need neither, and 10 and 11 need content but no tier.
TEST_F(QuickPickerTest, TrainsFollowTheTierLocksAndTheirContent) {
    using enum Dependency;
    // clang-format off
    const LockCase cases[] = {
        { 1, 1, none, playable},     { 2, 1, none, playable},     {12, 1, none, playable},
        { 3, 1, all,  locked},       { 6, 1, all,  locked},
        { 3, 2, none, downloadable}, { 6, 2, {3},  downloadable}, { 3, 2, {2},  playable},
        { 6, 2, {2},  playable},
        { 7, 2, all,  locked},       { 9, 2, all,  locked},
        { 7, 3, none, downloadable}, { 9, 3, {2},  downloadable}, { 9, 3, {3},  playable},
        {10, 1, none, downloadable}, {11, 1, {2},  downloadable}, {11, 1, {3},  playable},
    };
    // clang-format on
    for (const LockCase& c : cases) {
        SCOPED_TRACE("train " + std::to_string(c.number) + ", tier " + std::to_string(c.tierUnlocked));
        // Asked twice: here with the tier as an argument, then through selectTrain, which takes it
        // from the static set in between.
        EXPECT_EQ(quick::trainDependency(c.number, c.tierUnlocked, present(c.content)), c.expected);
        M::tierUnlocked = c.tierUnlocked;
        quick::selectTrain(c.number, present(c.content));
        EXPECT_EQ(M::dependency, c.expected);
        // The choice is stored even when the train is locked or not yet downloaded, so a stored
        // train is not proof that it can be driven.
        EXPECT_EQ(prefs::trainQR.getInt(), c.number);
    }
}

// Route 2 needs tier 2 and id 0, and route 3 needs tier 3 and id 1. With id 1 alone route 2 is
// still downloadable, so having some other content is not enough.
TEST_F(QuickPickerTest, RoutesFollowTheTierLocksAndTheirEnvironments) {
    using enum Dependency;
    // clang-format off
    const LockCase cases[] = {
        {1, 0, none, playable}, // before the stored value is copied in
        {1, 1, none, playable},
        {2, 1, all,  locked},   {2, 2, none, downloadable}, {2, 2, {1}, downloadable}, {2, 2, {0}, playable},
        {3, 2, all,  locked},   {3, 3, {0},  downloadable}, {3, 3, {1}, playable},
    };
    // clang-format on
    for (const LockCase& c : cases) {
        SCOPED_TRACE("route " + std::to_string(c.number) + ", tier " + std::to_string(c.tierUnlocked));
        M::tierUnlocked = c.tierUnlocked;
        // As with the trains, a locked route is still selected and stored; only the dependency
        // tells that it cannot be played.
        quick::routeInit(c.number, present(c.content));
        EXPECT_EQ(M::dependency, c.expected);
        EXPECT_EQ(M::routeCount, c.number);
        EXPECT_EQ(prefs::routeQR.getInt(), c.number);
    }
}

TEST_F(QuickPickerTest, TheLockedRouteAndTrainSayWhichTierOpensThem) {
    M::tierUnlocked = 2;
    // All content is present, so the text can only come from the lock. Route 2 below is open at
    // tier 2 but has no content, which gives the download text instead.
    quick::routeInit(3, present(all));
    EXPECT_EQ(quick::routeView().bottomBarText, "PLAY THIS ROUTE BY UNLOCKING TIER 3 IN CAREER MODE");
    EXPECT_EQ(quick::routeView().nextLabel, "");
    quick::routeInit(2, present(none));
    EXPECT_EQ(quick::routeView().bottomBarText, "DOWNLOAD ADDITIONAL FILES FIRST");
    EXPECT_EQ(quick::routeView().nextLabel, "DOWNLOAD");

    M::tierUnlocked = 1;
    quick::selectTrain(4, present(none));
    // The view takes the availability function again, so it must get the same one as selectTrain
    // for the two to agree.
    const quick::TrainView locked = quick::trainView(present(none));
    EXPECT_EQ(locked.bottomBarText, "PLAY THIS TRAIN BY UNLOCKING TIER 2 IN CAREER MODE");
    EXPECT_EQ(locked.pageTitle, "Tier 2");
    EXPECT_TRUE(locked.previewButton); // content missing, whatever the lock
    // Train 12 is on the last page, so it can only be left backwards: trainN shows and trainP does
    // not. It also plays without a download, so there is no preview button.
    quick::selectTrain(12, present(none));
    const quick::TrainView extra = quick::trainView(present(none));
    EXPECT_EQ(extra.pageTitle, "Additional Trains");
    EXPECT_EQ(extra.nextLabel, "Select");
    EXPECT_FALSE(extra.previewButton);
    EXPECT_TRUE(extra.trainN);
    EXPECT_FALSE(extra.trainP);
}

// Page and store tab do not run side by side: trains 10 and 11 share page 3 with train 9 but have
// tab 3 instead of 2, and train 12 is on page 4 but has tab 0.
TEST_F(QuickPickerTest, TrainPagesAndStoreTabsSplitAtTheirBoundaries) {
    // train -> page, store tab
    const int rows[][3] = {{1, 1, 0}, {2, 1, 0},  {3, 2, 1},  {6, 2, 1}, {7, 3, 2},
                           {9, 3, 2}, {10, 3, 3}, {11, 3, 3}, {12, 4, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE("train " + std::to_string(r[0]));
        EXPECT_EQ(quick::getTrainPage(r[0]), r[1]);
        EXPECT_EQ(quick::trainStorePage(r[0]), r[2]);
    }
}

TEST_F(QuickPickerTest, APageChangeSelectsTheFirstTrainOfTheNewPageAndStopsAtTheEnds) {
    const auto content = present(all);
    M::tierUnlocked = 3;
    // Starts on the second train of page 1, so that a refused swipe which still selected the
    // page's first train would show.
    quick::selectTrain(2, content);
    EXPECT_FALSE(quick::swipeN(content));
    EXPECT_EQ(M::trainCount, 2);
    // page -> its first train, going forward then back
    const int forward[][2] = {{2, 3}, {3, 7}, {4, 12}};
    // Pages 2, 3 and 4 begin with trains 3, 7 and 12. The chosen train is stored at each change,
    // not only on leaving the screen.
    for (const auto& [page, train] : forward) {
        EXPECT_TRUE(quick::swipeP(content));
        EXPECT_EQ(M::trainPage, page);
        EXPECT_EQ(M::trainCount, train);
        EXPECT_EQ(prefs::trainQR.getInt(), train);
    }
    EXPECT_FALSE(quick::swipeP(content));
    EXPECT_EQ(M::trainCount, 12);
    // Going back also lands on the first train of the page: from 12 to 7, not to 11, which is the
    // last of page 3.
    EXPECT_TRUE(quick::swipeN(content));
    EXPECT_EQ(M::trainPage, 3);
    EXPECT_EQ(M::trainCount, 7);
}

// A value outside its table becomes the key's first-run value, so car 0 or 6 gives 3. Two equal
// stations are each in range, so there the last station moves on by one, 3 and 3 becoming 3 and 4,
// or back to 5 when both are 6.
TEST_F(QuickPickerTest, AStartUpPutsRightWhatThePickersCouldNeverHaveStored) {
    struct Stored {
        // Filled by position, both in the table and when the results are gathered, so the order of
        // these fields has to match those lists.
        int train, car, roam, weather, time, from, to;
    };
    struct Case {
        const char* what;
        Stored stored, loaded;
    };
    // clang-format off
    const Case cases[] = {
        {"a set-up the pickers made", {11, 5, 1, 5, 5, 6, 1}, {11, 5, 1, 5, 5, 6, 1}},
        {"first = last",              { 1, 3, 0, 1, 1, 3, 3}, { 1, 3, 0, 1, 1, 3, 4}},
        {"first = last = 6",          { 1, 3, 0, 1, 1, 6, 6}, { 1, 3, 0, 1, 1, 6, 5}},
        {"below the tables",          { 0, 0, -1, 0, 0, 0, 0}, { 1, 3, 0, 1, 1, 1, 2}},
        {"past the tables",           {13, 6, 2, 6, 6, 7, 7}, { 1, 3, 0, 1, 1, 1, 2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before loaded, which could otherwise pass for a value read from the
        // store.
        gametest::resetGameStatics();
        // Written past the keys' own checks, as a hand-edited or damaged file holds them.
        const auto store = [](const PrefKey& k, int v) { PlayerPrefs::SetInt(std::string(k.key), v); };
        store(prefs::trainQR, c.stored.train);
        store(prefs::carQR, c.stored.car);
        store(prefs::roamCount, c.stored.roam);
        store(prefs::weatherQR, c.stored.weather);
        store(prefs::timeQR, c.stored.time);
        store(prefs::fromQR, c.stored.from);
        store(prefs::toQR, c.stored.to);
        quick::loadQuickSelection();
        const Stored got{M::trainCount, M::carCount,  M::roamCount, M::weatherCount,
                         M::timeCount,  M::fromCount, M::toCount};
        // The handles alone would turn an out-of-range value into its first-run value, so the rows
        // with equal stations are the real proof of writing back: a stored 3 would read as 3, and
        // only a corrected store gives 4.
        const Stored kept{prefs::trainQR.getInt(),   prefs::carQR.getInt(),  prefs::roamCount.getInt(),
                          prefs::weatherQR.getInt(), prefs::timeQR.getInt(), prefs::fromQR.getInt(),
                          prefs::toQR.getInt()};
        for (const Stored* s : {&got, &kept}) {
            EXPECT_EQ(s->train, c.loaded.train);
            EXPECT_EQ(s->car, c.loaded.car);
            EXPECT_EQ(s->roam, c.loaded.roam);
            EXPECT_EQ(s->weather, c.loaded.weather);
            EXPECT_EQ(s->time, c.loaded.time);
            EXPECT_EQ(s->from, c.loaded.from);
            EXPECT_EQ(s->to, c.loaded.to);
        }
        // The page is not stored under a key here; it has to follow from the loaded train.
        EXPECT_EQ(M::trainPage, quick::getTrainPage(c.loaded.train));
    }
}

// Routes run from 1 to 3, so a stored 0 or 4 opens route 1, and that choice replaces the bad value
// in the store.
TEST_F(QuickPickerTest, TheConditionsScreenOpensOnTheStoredRouteOrRouteOne) {
    const int rows[][2] = {{3, 3}, {1, 1}, {0, 1}, {4, 1}}; // stored -> chosen
    for (const auto& [stored, chosen] : rows) {
        SCOPED_TRACE("stored route " + std::to_string(stored));
        PlayerPrefs::SetInt(std::string(prefs::routeQR.key), stored); // past the key's own check
        prefs::fromQR.setInt(2);
        prefs::toQR.setInt(5);
        quick::conditionsEntry(present(all));
        EXPECT_EQ(M::routeCount, chosen);
        EXPECT_EQ(prefs::routeQR.getInt(), chosen);
        // Station names are looked up by route and then station, so this ties the loading screen
        // to the chosen route and to the first station 2 stored above.
        EXPECT_EQ(quick::loadReset().fromValue, M::stationName[chosen][0][2]);
    }
}

// The stops are the distance between the two stations whichever way the drive goes, so 5 to 2
// gives 3. In free roam the chosen last station only sets the direction: 2 to 4 runs on to station
// 6 and 5 to 2 runs back to station 1, both 4 stops.
TEST_F(QuickPickerTest, TheLoadingScreenNamesTheStationsOfTheDrive) {
    struct Case {
        int route, from, to, roam;
        const char* first;
        const char* last;
        const char* stops;
    };
    // clang-format off
    const Case cases[] = {
        {1, 5, 2, 0, "Camp de Tarragona", "Calatayud",          "3"}, // backwards
        {1, 2, 5, 0, "Calatayud",         "Camp de Tarragona",  "3"},
        {2, 1, 6, 0, "Munich",            "Augsburg",           "5"},
        // free roam runs to the end of the line in the chosen direction
        {1, 2, 4, 1, "Calatayud",         "Barcelona Sants",    "4"},
        {1, 5, 2, 1, "Camp de Tarragona", "Madrid Atocha",      "4"},
        {3, 6, 5, 1, "Paris-Gare de Lyon", "Milano Centrale",   "5"},
        {3, 1, 2, 1, "Milano Centrale",   "Paris-Gare de Lyon", "5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " to " + c.last);
        M::routeCount = c.route;
        M::fromCount = c.from;
        M::toCount = c.to;
        M::roamCount = c.roam;
        M::trainCount = 7;
        M::weatherCount = 4;
        // Time of day 3 is what the screen shows as "15:00". It goes in through the check, while
        // the other choices are set directly in the statics.
        quick::timeCheck(3);
        const quick::LoadingScreen s = quick::loadReset();
        EXPECT_EQ(s.fromValue, c.first);
        EXPECT_EQ(s.toValue, c.last);
        EXPECT_EQ(s.stationValue, c.stops);
        EXPECT_EQ(s.timeValue, "15:00");
        // The pictures are the plain train and weather numbers, with no shift to a count from 0.
        EXPECT_EQ(s.trainPicture, 7);
        EXPECT_EQ(s.weatherPicture, 4);
    }
}

} // namespace
