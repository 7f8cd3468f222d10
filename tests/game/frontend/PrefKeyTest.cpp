#include "game/frontend/PrefKey.h"

#include <gtest/gtest.h>

using namespace velmora::game;

TEST(PrefKeyTest, FamiliesJoinTheirPartsDirectly) {
    EXPECT_EQ(prefs::tierScenario.key(0, 3), "Tier0Scenario3");
    EXPECT_EQ(prefs::bestScore.key(2, 14), "BestScoreT2S14");
    EXPECT_EQ(prefs::angleisOn.key(6), "angleisOn6");
    EXPECT_EQ(prefs::lastPressedScenario.key(1), "LastPressedScenario1");
}
