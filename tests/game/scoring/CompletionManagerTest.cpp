#include "game/scoring/CompletionManager.h"

#include "game/scoring/PenaltyManager.h"

#include <gtest/gtest.h>

using namespace velmora::game;

namespace {

TEST(StopScoreTest, AccuracyGradesByMetresFromTheMark) {
    struct Case {
        float distance;
        int points, grade;
    };
    const Case cases[] = {{5.9f, 95, 1}, {6, 94, 2},  {10.9f, 90, 2},
                          {11, 89, 3},   {15, 85, 3}, {0.2f, 100, 1}};
    for (const Case& c : cases) {
        const int points = 100 - static_cast<int>(c.distance);
        EXPECT_EQ(points, c.points) << c.distance;
        EXPECT_EQ(CompletionManager::accuracyGrade(points), c.grade) << c.distance;
    }
}

TEST(StopScoreTest, TimelinessByTheSecondsLeft) {
    struct Case {
        float left;
        int grade, points, message;
    };
    const Case cases[] = {{31, 1, 79, 17},  {30, 2, 80, 18},  {21, 2, 89, 18}, {20, 3, 90, 19},
                          {11, 3, 99, 19},  {10, 4, 100, 20}, {0, 4, 90, 20},  {-1, 5, 89, 21},
                          {-200, 5, 0, 21}, {500, 1, 0, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s left");
        const auto t = CompletionManager::timelinessFor(c.left);
        EXPECT_EQ(t.score, c.grade);
        EXPECT_EQ(t.points, c.points);
        EXPECT_EQ(t.message, c.message);
        EXPECT_EQ(t.message, 16 + t.score); // the stop routine queues 16 + grade
    }
}

TEST(PenaltyTest, EachKindOnceMakesOneHundredAndTen) {
    PenaltyManager p;
    p.Initialize();
    for (int kind = 1; kind <= 4; ++kind)
        p.setPenalty(kind);
    p.setPenalty(9); // no such kind
    EXPECT_EQ(PenaltyManager::totalPenalty, 110);
    EXPECT_EQ(PenaltyManager::signalP, 1);
    EXPECT_EQ(PenaltyManager::stationP, 1);
    p.setPenalty(3);
    EXPECT_EQ(PenaltyManager::totalPenalty, 120);
    p.Initialize();
    EXPECT_EQ(PenaltyManager::totalPenalty, 0);
}

} // namespace
