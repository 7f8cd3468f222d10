#include "authoring/routes/SplineItemPlacement.h"
#include "engine/core/Log.h"
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace velmora;
using namespace velmora::authoring;

namespace {

struct LogCapture {
    LogCapture() { Log::startCapture(); }
    ~LogCapture() { Log::stopCapture(); }
};

std::vector<Vector3> row(int n, float spacing) {
    std::vector<Vector3> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({float(i) * 3, 10.0f + float(i), float(i) * spacing});
    return pts;
}

struct RampCase {
    int points, start, end;
    float minHeight, maxHeight;
    std::vector<float> heights;
    const char* perHeight;
};

class SetHeight : public ::testing::TestWithParam<RampCase> {};

TEST_P(SetHeight, RampsTheHeightsBetweenItsPointsAndKeepsTheRest) {
    const RampCase& c = GetParam();
    Spline result;
    result.controlPoints = row(c.points, 20);
    const std::vector<Vector3> before = result.controlPoints;
    SplineItemPlacement placement;
    placement.resultSpline = &result;
    placement.minHeight = c.minHeight;
    placement.maxHeight = c.maxHeight;
    placement.startPoint = c.start;
    placement.endPoint = c.end;
    LogCapture log;
    placement.setHeight();
    EXPECT_TRUE(Log::contains(std::string("perHeight: ") + c.perHeight));
    ASSERT_EQ(result.controlPoints.size(), c.heights.size());
    for (size_t i = 0; i < c.heights.size(); ++i) {
        EXPECT_FLOAT_EQ(result.controlPoints[i].y, c.heights[i]) << "point " << i;
        EXPECT_EQ(result.controlPoints[i].x, before[i].x) << "point " << i;
        EXPECT_EQ(result.controlPoints[i].z, before[i].z) << "point " << i;
    }
    EXPECT_TRUE(result.initialized());
    EXPECT_NEAR(result.GetPosition(1).y, c.heights.back(), 1e-3f) << "the spline is rebuilt";
}

// Point 0 lies before the start, 1 at it, 2 inside the ramp, 3 at its end; the rise is counted
// over all the points, so the ramp ends with a step.
INSTANTIATE_TEST_SUITE_P(Ramps, SetHeight,
                         ::testing::Values(RampCase{4, 1, 3, 0, 8, {0, 0, 2, 8}, "2"},
                                           RampCase{6, 2, 4, 1, 7, {1, 1, 1, 2, 7, 7}, "1"},
                                           RampCase{3, 0, 3, 0, 1, {0, 1.0f / 3, 2.0f / 3}, "0.333333"},
                                           RampCase{4, 0, 0, 5, 2, {2, 2, 2, 2}, "-0.75"}));

TEST(SetHeightWithoutPoints, ReportsAndLeavesTheSplineAlone) {
    Spline result;
    SplineItemPlacement placement;
    placement.resultSpline = &result;
    placement.maxHeight = 8;
    LogCapture log;
    placement.setHeight();
    EXPECT_TRUE(Log::contains("no result spline"));
    EXPECT_FALSE(Log::contains("perHeight"));
    EXPECT_TRUE(result.controlPoints.empty());
}

// The result spline given as many points as the source, where they start.
void derive(Spline& source, Spline& result, float ofset) {
    source.Build();
    result.controlPoints = source.controlPoints;
    SplineItemPlacement placement;
    placement.sourceSpline = &source;
    placement.resultSpline = &result;
    placement.ofset = ofset;
    placement.setObjects();
}

struct SideCase {
    float ofset;
    float x; // where the result lies beside a source running along +z
};

class SetObjectsOnAStraight : public ::testing::TestWithParam<SideCase> {};

TEST_P(SetObjectsOnAStraight, PutsEveryPointOfsetToTheFollowersRight) {
    Spline source, result;
    for (int i = 0; i < 6; ++i)
        source.controlPoints.push_back({0, 2, float(i) * 20});
    LogCapture log;
    derive(source, result, GetParam().ofset);
    EXPECT_TRUE(Log::contains("different Splines assigned"));
    ASSERT_EQ(result.controlPoints.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(result.controlPoints[i].x, GetParam().x, 1e-4f) << i;
        EXPECT_NEAR(result.controlPoints[i].y, 2, 1e-4f) << i;
        EXPECT_NEAR(result.controlPoints[i].z, float(i) * 20, 1e-4f) << i;
    }
    EXPECT_TRUE(result.initialized());
    EXPECT_NEAR(result.Length(), 100, 1e-3f);
}

// A follower facing +z has +x on its right; a negative distance goes to its left.
INSTANTIATE_TEST_SUITE_P(Sides, SetObjectsOnAStraight,
                         ::testing::Values(SideCase{5, 5}, SideCase{-3, -3}, SideCase{0, 0}));

TEST(SetObjects, StartsAtFiveMetres) {
    EXPECT_EQ(SplineItemPlacement().ofset, 5);
}

struct CurveCase {
    float ofset;
    float radius; // of the result around the curve's centre
};

class SetObjectsOnACurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(SetObjectsOnACurve, RunsParallelInsideOrOutsideTheCurve) {
    // A right-hand curve of 300 m radius from the origin heading +z: its centre lies at +x, on
    // the follower's right, so a positive distance runs inside it.
    const float R = 300;
    const Vector3 centre{R, 0, 0};
    Spline source, result;
    for (int i = 0; i <= 12; ++i) {
        float a = float(i) * 0.06f;
        source.controlPoints.push_back({R - R * std::cos(a), 0, R * std::sin(a)});
    }
    derive(source, result, GetParam().ofset);
    ASSERT_EQ(result.controlPoints.size(), source.controlPoints.size());
    for (size_t i = 0; i < result.controlPoints.size(); ++i) {
        Vector3 p = result.controlPoints[i], q = source.controlPoints[i];
        EXPECT_NEAR(glm::distance(p, q), std::abs(GetParam().ofset), 1e-3f) << i;
        // Sideways, not along: on the radius through the source point.
        EXPECT_NEAR(glm::distance(p, centre), GetParam().radius, 0.01f) << i;
    }
    // The parallel of a circle is a circle: the result is shorter inside, longer outside (the
    // curve's free ends bend a little on their own).
    EXPECT_NEAR(result.Length() / source.Length(), GetParam().radius / R, 2e-3f);
    EXPECT_EQ(result.Length() < source.Length(), GetParam().radius < R);
}

INSTANTIATE_TEST_SUITE_P(Sides, SetObjectsOnACurve,
                         ::testing::Values(CurveCase{5, 295}, CurveCase{-4.5f, 304.5f}));

TEST(SetObjects, PointsBeyondTheSourceStayWhereTheyAre) {
    Spline source, result;
    for (int i = 0; i < 3; ++i)
        source.controlPoints.push_back({0, 0, float(i) * 10});
    source.Build();
    result.controlPoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {7, 1, 40}};
    SplineItemPlacement placement;
    placement.sourceSpline = &source;
    placement.resultSpline = &result;
    LogCapture log;
    placement.setObjects();
    EXPECT_NEAR(result.controlPoints[2].x, 5, 1e-4f);
    EXPECT_EQ(result.controlPoints[3], Vector3(7, 1, 40));
    EXPECT_TRUE(Log::contains("more control points than the source"));
}

TEST(SetObjects, WithoutASourceMovesNothing) {
    Spline source, result;
    result.controlPoints = {{1, 2, 3}, {1, 2, 13}};
    SplineItemPlacement placement;
    placement.sourceSpline = &source;
    placement.resultSpline = &result;
    LogCapture log;
    placement.setObjects();
    EXPECT_EQ(result.controlPoints[0], Vector3(1, 2, 3));
    EXPECT_FALSE(Log::contains("different Splines assigned"));
    placement.sourceSpline = nullptr;
    placement.setObjects();
    EXPECT_TRUE(Log::contains("a source and a result spline are needed"));
}

} // namespace
