/*
 * Checks the registry that puts static state back to its starting values, by kind or all at once.
 * Two small structs register a reset function each, one per kind; the tests spoil their values and
 * then see which of them a reset, or a new HeadlessWorld, restores.
 */
#include "engine/core/Statics.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;

namespace {

// Registered as the game's classes do, from a static member's initialiser.
struct LevelState {
    static inline int value = 0;
    static void resetStatics() { value = 0; }
    // Initialising this member makes the registration call during static initialisation, so no
    // test has to register the class itself.
    static inline const bool registered =
        Statics::registerReset(StaticsKind::Level, "LevelState", &LevelState::resetStatics);
};
struct SessionState {
    static inline int value = 0;
    static void resetStatics() { value = 0; }
    static inline const bool registered =
        Statics::registerReset(StaticsKind::Session, "SessionState", &SessionState::resetStatics);
};

bool has(const std::vector<std::string>& owners, const char* o) {
    return std::find(owners.begin(), owners.end(), o) != owners.end();
}

} // namespace

TEST(StaticsTest, AKindResetsOnlyItsOwnAndAllResetsEveryKind) {
    EXPECT_TRUE(has(Statics::owners(StaticsKind::Level), "LevelState"));
    EXPECT_FALSE(has(Statics::owners(StaticsKind::Level), "SessionState"));
    EXPECT_TRUE(has(Statics::owners(StaticsKind::Session), "SessionState"));

    LevelState::value = SessionState::value = 5;
    Statics::reset(StaticsKind::Level);
    EXPECT_EQ(LevelState::value, 0);
    EXPECT_EQ(SessionState::value, 5);
    // Spoiled again so that resetAll has a value to restore in both kinds.
    LevelState::value = 5;
    Statics::resetAll();
    EXPECT_EQ(LevelState::value, 0);
    EXPECT_EQ(SessionState::value, 0);
}

TEST(StaticsTest, ANewHeadlessWorldStartsFromTheProgramsStartState) {
    LevelState::value = SessionState::value = 7;
    // Constructing the world is enough to run the resets; no step is needed.
    HeadlessWorld world;
    EXPECT_EQ(LevelState::value, 0);
    EXPECT_EQ(SessionState::value, 0);
}
