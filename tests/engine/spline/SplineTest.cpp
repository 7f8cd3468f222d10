/*
 * Checks a spline that is addressed both by a parameter from 0 to 1 and by metres along the curve.
 * A test gives control points to a Spline, calls Build() and then compares conversions, positions,
 * facing and movement with values known from the geometry, often on a 13 km track where float
 * rounding starts to show. Further tests feed it repeated, broken or too few points, and the last
 * ones cover loading from a scene, copying and collecting splines in a group. Points have to be
 * set before Build(), since the queries answer from what was built.
 */
#include "engine/spline/Spline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora;

namespace {

// A 13 km track: a point every 100 m, swinging 200 m sideways and 10 m up and down.
std::vector<Vector3> longTrack() {
    // The loop includes i = 130, so there are 131 points and the last one lies at z = 13000. The
    // sideways swing makes the curve a little longer than that.
    std::vector<Vector3> pts;
    for (int i = 0; i <= 130; ++i) {
        float z = 100.0f * i;
        pts.emplace_back(200.0f * std::sin(z / 1500.0f), 10.0f * std::sin(z / 3000.0f), z);
    }
    return pts;
}

// Gives each test its own world and a quiet log, and turns the log back on afterwards so that the
// setting does not reach other tests.
class SplineFixture : public ::testing::Test {
  protected:
    void SetUp() override { Log::setQuiet(true); }
    void TearDown() override { Log::setQuiet(false); }

    // Assigns the points after the component exists and then builds explicitly, so the spline can
    // be queried at once without stepping the world. The game object holds the component; callers
    // just borrow the pointer.
    Spline* make(std::vector<Vector3> pts, std::string name = "Track") {
        auto* go = GameObject::Create(std::move(name));
        auto* s = go->AddComponent<Spline>();
        s->controlPoints = std::move(pts);
        s->Build();
        return s;
    }

    HeadlessWorld world;
};

float dist(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

} // namespace

// ---------------------------------------------------------------- metres and parameter

TEST_F(SplineFixture, LongTrackRoundTripsBelowOneCentimetre) {
    Spline* s = make(longTrack());
    ASSERT_TRUE(s->initialized());
    ASSERT_GT(s->Length(), 13000.0f);
    ASSERT_LT(s->Length(), 13300.0f);

    // The worst errors are kept and checked once after the loop, which takes about 35,000 steps,
    // instead of reporting each step.
    float worstRoundTrip = 0, worstChord = 0;
    // The condition leaves room for d + 1, so the second point of the chord is never cut off at
    // the end of the track.
    for (float d = 0; d + 1 <= s->Length(); d += 0.37f) {
        float t = s->DistanceToParameter(d);
        worstRoundTrip = std::max(worstRoundTrip, std::abs(s->ParameterToDistance(t) - d));
        // The track bends so gently that a metre of arc and its chord differ by far less than a
        // centimetre. A chord that strays from 1 m therefore means that distances are not true
        // metres.
        float chord = dist(s->GetPositionAtDistance(d), s->GetPositionAtDistance(d + 1));
        worstChord = std::max(worstChord, std::abs(chord - 1.0f));
    }
    EXPECT_LT(worstRoundTrip, 0.01f);
    EXPECT_LT(worstChord, 0.01f);

    // And the other way: parameter -> metres -> parameter lands on the same point.
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        // The two parameters are compared through their positions, which gives the tolerance a
        // meaning in metres.
        float back = s->DistanceToParameter(s->ParameterToDistance(t));
        EXPECT_LT(dist(s->GetPosition(t), s->GetPosition(back)), 0.01f) << "t " << t;
    }
}

TEST_F(SplineFixture, LengthIsTheCurvesOwnLength) {
    // Summing half-metre chords of the curve itself must give the table's length: the table
    // measures the curve, not merely something consistent with itself.
    Spline* s = make(longTrack());
    // Summed in double: near 13,000 a float moves in steps of about 1 mm, and 26,000 additions
    // could drift past the 1 cm allowed here.
    double sum = 0;
    Vector3 prev = s->GetPosition(0);
    const int steps = 26000;
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = s->GetPosition(float(double(i) / steps));
        sum += glm::length(glm::dvec3(p) - glm::dvec3(prev));
        prev = p;
    }
    EXPECT_NEAR(sum, s->Length(), 0.01);
    EXPECT_LT(dist(s->GetPositionAtDistance(s->Length()), s->controlPoints.back()), 0.01f);
    EXPECT_LT(dist(s->GetPositionAtDistance(0), s->controlPoints.front()), 0.01f);
}

TEST_F(SplineFixture, PassesThroughEveryControlPoint) {
    // The gaps are deliberately uneven, with two points just 1 m apart between gaps of 40 m and
    // more.
    Spline* s = make({{0, 0, 0}, {5, 0, 40}, {-20, 3, 90}, {10, 0, 130}, {10, 0, 131}, {60, -2, 200}});
    for (int i = 0; i < int(s->controlPoints.size()); ++i) {
        float d = s->DistanceAtControlPoint(i);
        EXPECT_LT(dist(s->GetPositionAtDistance(d), s->controlPoints[i]), 0.005f) << "point " << i;
        if (i > 0) {
            EXPECT_GT(d, s->DistanceAtControlPoint(i - 1));
        }
    }
    // With six points index 5 is the last and lies at the full length. Indices outside the range,
    // 6 and -1, give 0 and not the nearest end.
    EXPECT_FLOAT_EQ(s->DistanceAtControlPoint(5), s->Length());
    EXPECT_EQ(s->DistanceAtControlPoint(6), 0.0f);
    EXPECT_EQ(s->DistanceAtControlPoint(-1), 0.0f);
}

TEST_F(SplineFixture, UnevenPointsOnALineStayOnItWithoutTurningBack) {
    // The gaps are 2, 48, 1 and 349 m. A smooth curve that treats such gaps as equal can overshoot
    // a point and run backwards, which the strictly growing z would reveal.
    Spline* s = make({{0, 0, 0}, {0, 0, 2}, {0, 0, 50}, {0, 0, 51}, {0, 0, 400}});
    EXPECT_NEAR(s->Length(), 400.0f, 0.01f);
    // Starts below zero so that the first sample, at z = 0, already counts as progress.
    float lastZ = -1;
    for (float d = 0; d <= 400; d += 0.5f) {
        Vector3 p = s->GetPositionAtDistance(d);
        EXPECT_NEAR(p.z, d, 0.01f);
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_GT(p.z, lastZ);
        lastZ = p.z;
    }
}

// ---------------------------------------------------------------- movement at the ends

struct MoveCase {
    const char* name;
    ClampMode mode;
    float from;
    float move;
    int dirIn;
    float expectDistance;
    int expectDir;
};

TEST_F(SplineFixture, MovingObeysTheModeAtBothEnds) {
    // Straight 100 m along +Z, so metres and z coincide.
    Spline* s = make({{0, 0, 0}, {0, 0, 30}, {0, 0, 100}});
    // Loop wraps by the length: 10 + 330 = 340 leaves 40. Ping-pong repeats after 200 m, there and
    // back: 50 + 260 = 310 leaves 110, which is 10 m into the way back, so 90 with the direction
    // reversed. An even number of turns, as in 50 + 160 = 210, ends at 10 with the direction it
    // began with. Clamp and Loop leave the direction alone.
    const MoveCase cases[] = {
        {"clamp inside", ClampMode::Clamp, 50, 10, 1, 60, 1},
        {"clamp past the end", ClampMode::Clamp, 90, 20, 1, 100, 1},
        {"clamp before the start", ClampMode::Clamp, 10, -20, -1, 0, -1},
        {"clamp far beyond", ClampMode::Clamp, 10, 1e6f, 1, 100, 1},
        {"loop past the end", ClampMode::Loop, 90, 20, 1, 10, 1},
        {"loop before the start", ClampMode::Loop, 10, -20, -1, 90, -1},
        {"loop several rounds", ClampMode::Loop, 10, 330, 1, 40, 1},
        {"ping-pong past the end", ClampMode::PingPong, 90, 20, 1, 90, -1},
        {"ping-pong before the start", ClampMode::PingPong, 10, -20, -1, 10, 1},
        {"ping-pong three turns", ClampMode::PingPong, 50, 260, 1, 90, -1},
        {"ping-pong two turns", ClampMode::PingPong, 50, 160, 1, 10, 1},
        {"ping-pong back past both ends", ClampMode::PingPong, 10, -160, -1, 50, -1},
    };
    for (const MoveCase& c : cases) {
        int dir = c.dirIn;
        // MoveByDistance takes and returns a parameter, while ClampDistance below works in metres;
        // both must agree on place and direction.
        float t = s->MoveByDistance(s->DistanceToParameter(c.from), c.move, c.mode, &dir);
        EXPECT_NEAR(s->ParameterToDistance(t), c.expectDistance, 0.005f) << c.name;
        EXPECT_NEAR(s->GetPosition(t).z, c.expectDistance, 0.005f) << c.name;
        EXPECT_EQ(dir, c.expectDir) << c.name;
        // The first call may have reversed dir, as in the case from 90 by 20, so it is set again
        // before the second call.
        dir = c.dirIn;
        EXPECT_NEAR(s->ClampDistance(c.from + c.move, c.mode, &dir), c.expectDistance, 0.005f) << c.name;
        EXPECT_EQ(dir, c.expectDir) << c.name;
    }
    // The direction pointer may be left out.
    EXPECT_NEAR(s->ParameterToDistance(s->MoveByDistance(s->DistanceToParameter(20), 5, ClampMode::Loop)), 25,
                0.005f);
}

TEST_F(SplineFixture, WalkerMovingEachFrameKeepsItsDistance) {
    // As a follower does: metres -> parameter, move, parameter -> metres, every frame.
    Spline* s = make(longTrack());
    // 7000 steps of 1.667 m starting at 100 m end near 11,767 m, short of the end, so clamping
    // does not hide any drift.
    float t = s->DistanceToParameter(100);
    const float step = 50.0f / 30.0f; // full speed at 30 frames a second
    for (int frame = 0; frame < 7000; ++frame)
        t = s->MoveByDistance(t, step, ClampMode::Clamp);
    // Each move rounds the parameter to a float, 0.8 mm of track at 13 km; over 11.7 km the sum
    // of those roundings stays well below a metre.
    EXPECT_NEAR(s->ParameterToDistance(t), 100 + 7000 * double(step), 0.25);

    Spline* line = make({{0, 0, 0}, {0, 0, 100}});
    int dir = 1;
    t = 0;
    int turns = 0;
    for (int frame = 0; frame < 300; ++frame) {
        int before = dir;
        // The returned direction is multiplied into the next move, so the walker keeps going the
        // way it was turned. On frame 67 it goes from 99 to 100.5, which folds back to 99.5 with
        // dir at -1.
        t = line->MoveByDistance(t, 1.5f * dir, ClampMode::PingPong, &dir);
        turns += before != dir;
        // Checked on every frame, because the reflected position must stay on the line even in the
        // frame that turns.
        ASSERT_GE(line->ParameterToDistance(t), 0.0f);
        ASSERT_LE(line->ParameterToDistance(t), line->Length());
    }
    // 450 m: up, down, up, down and half way up again.
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(dir, 1);
    EXPECT_NEAR(line->ParameterToDistance(t), 50.0f, 0.01f);
}

// ---------------------------------------------------------------- facing

TEST_F(SplineFixture, TangentAndOrientationFaceAlongTheCurve) {
    Spline* s = make(longTrack());
    // Includes both ends and places half a metre inside them, where a tangent taken from
    // neighbouring points has a neighbour on one side only.
    for (float d : {0.0f, 0.5f, 777.0f, 4321.0f, 9999.5f, s->Length() - 0.5f, s->Length()}) {
        float t = s->DistanceToParameter(d);
        // The expected direction comes from two positions a quarter metre either side. At the ends
        // one of them is held on the track, so the difference becomes one-sided and does not
        // shrink to zero.
        Vector3 a = s->GetPositionAtDistance(std::max(0.0f, d - 0.25f));
        Vector3 b = s->GetPositionAtDistance(std::min(s->Length(), d + 0.25f));
        Vector3 expected = glm::normalize(b - a);
        Vector3 tangent = s->GetTangent(t);
        EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-5f) << d;
        // A dot product above 0.99999 allows about a quarter of a degree.
        EXPECT_GT(glm::dot(tangent, expected), 0.99999f) << d;

        Quaternion q = s->GetOrientation(t);
        Vector3 forward = q * Vector3(0, 0, 1), up = q * Vector3(0, 1, 0), right = q * Vector3(1, 0, 0);
        EXPECT_GT(glm::dot(forward, tangent), 0.99999f) << d;
        EXPECT_GT(up.y, 0.99f) << d;            // the track is nearly level
        EXPECT_NEAR(right.y, 0.0f, 1e-4f) << d; // no roll: the right hand stays level
        Quaternion qd = s->GetOrientationAtDistance(d);
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // ignored.
        EXPECT_GT(std::abs(glm::dot(q, qd)), 0.99999f) << d;
    }

    // Forward is local +Z, so facing east is a quarter turn about the vertical: forward becomes +X
    // and up stays +Y.
    Spline* east = make({{0, 0, 0}, {100, 0, 0}});
    Quaternion q = east->GetOrientation(0.5f);
    EXPECT_LT(dist(east->GetTangent(0.5f), {1, 0, 0}), 1e-5f);
    EXPECT_LT(dist(q * Vector3(0, 0, 1), {1, 0, 0}), 1e-5f);
    EXPECT_LT(dist(q * Vector3(0, 1, 0), {0, 1, 0}), 1e-5f);
}

TEST_F(SplineFixture, ClosedLoopJoinsSmoothlyAtItsSeam) {
    // Twelve points on a circle of 100 m radius, 30 degrees apart.
    std::vector<Vector3> ring;
    for (int i = 0; i < 12; ++i) {
        float a = i * 2 * 3.14159265f / 12;
        ring.emplace_back(100 * std::cos(a), 0, 100 * std::sin(a));
    }
    // The first point is repeated exactly; computing it again at a full turn could differ by
    // rounding. Equal ends are what make this spline a closed one.
    ring.push_back(ring.front());
    Spline* s = make(ring);
    // The curve runs close to the circle between its points, so its length may differ by up to 1 m
    // from the circumference of about 628.3 m.
    EXPECT_NEAR(s->Length(), 2 * 3.14159265f * 100, 1.0f);
    // Parameters 0 and 1 are the same place, and a seam without a kink needs the same direction
    // there too.
    EXPECT_GT(glm::dot(s->GetTangent(0), s->GetTangent(1)), 0.99999f);
    // From half a metre before the seam, a move of 1 m must come out half a metre after it.
    float t = s->MoveByDistance(s->DistanceToParameter(s->Length() - 0.5f), 1, ClampMode::Loop);
    EXPECT_NEAR(s->ParameterToDistance(t), 0.5f, 0.005f);
    EXPECT_NEAR(dist(s->GetPositionAtDistance(s->Length() - 0.5f), s->GetPosition(t)), 1.0f, 0.005f);
}

// ---------------------------------------------------------------- degenerate input

struct DegenerateCase {
    const char* name;
    std::vector<Vector3> points;
    bool initialized;
    float length;
    Vector3 position; // at every parameter
};

TEST_F(SplineFixture, DegenerateInputGivesAPointOrNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Not-a-number points are left out first. What remains decides the result: nothing left means
    // not initialized and the origin, one distinct point means initialized with zero length.
    const DegenerateCase cases[] = {
        {"no points", {}, false, 0, {0, 0, 0}},
        {"one point", {{3, 4, 5}}, true, 0, {3, 4, 5}},
        {"one point repeated", {{3, 4, 5}, {3, 4, 5}, {3, 4, 5}}, true, 0, {3, 4, 5}},
        {"only not-a-number points", {{nan, 0, 0}, {0, nan, 0}}, false, 0, {0, 0, 0}},
        {"a point and not-a-number", {{nan, 0, 0}, {1, 2, 3}}, true, 0, {1, 2, 3}},
    };
    for (const DegenerateCase& c : cases) {
        Spline* s = make(c.points);
        EXPECT_EQ(s->initialized(), c.initialized) << c.name;
        EXPECT_EQ(s->Length(), c.length) << c.name;
        // Out of range and not-a-number parameters are included; multiplied by 100, they also
        // serve as distances. The tangent falls back to +Z because a single point has no
        // direction.
        for (float t : {0.0f, 0.5f, 1.0f, -3.0f, nan}) {
            EXPECT_EQ(s->GetPosition(t), c.position) << c.name;
            EXPECT_EQ(s->GetTangent(t), Vector3(0, 0, 1)) << c.name;
            EXPECT_EQ(s->ParameterToDistance(t), 0.0f) << c.name;
            EXPECT_EQ(s->DistanceToParameter(t * 100), 0.0f) << c.name;
        }
        int dir = 1;
        // With zero length there is nothing to wrap or reflect by, so each mode must give 0 and
        // leave dir at 1, even ping-pong with a move far past the end.
        for (ClampMode mode : {ClampMode::Clamp, ClampMode::Loop, ClampMode::PingPong}) {
            EXPECT_EQ(s->MoveByDistance(0.5f, 10, mode, &dir), 0.0f) << c.name;
            EXPECT_EQ(s->ClampDistance(10, mode, &dir), 0.0f) << c.name;
        }
        EXPECT_EQ(dir, 1) << c.name;
        EXPECT_EQ(s->GetPositionAtDistance(5), c.position) << c.name;
    }

    // Neither points nor Build() here: queries must still answer, with the origin.
    Spline* unbuilt = GameObject::Create("Unbuilt")->AddComponent<Spline>();
    EXPECT_FALSE(unbuilt->initialized());
    EXPECT_EQ(unbuilt->GetPositionAtDistance(10), Vector3(0));
}

TEST_F(SplineFixture, RepeatedAndBrokenPointsAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Spline* clean = make({{0, 0, 0}, {10, 0, 50}, {0, 0, 100}, {20, 5, 180}});
    // The same four points as above among copies, a not-a-number and an infinity. A copy also
    // follows the not-a-number point, so repeats have to be judged against the last point kept,
    // not the entry just before.
    Spline* messy = make({{0, 0, 0},
                          {0, 0, 0},
                          {10, 0, 50},
                          {nan, 1, 1},
                          {10, 0, 50},
                          {10, 0, 50},
                          {0, 0, 100},
                          {inf, 0, 0},
                          {20, 5, 180},
                          {20, 5, 180}});
    ASSERT_TRUE(messy->initialized());
    EXPECT_FLOAT_EQ(messy->Length(), clean->Length());
    for (float d = 0; d <= clean->Length(); d += 3.3f)
        EXPECT_LT(dist(messy->GetPositionAtDistance(d), clean->GetPositionAtDistance(d)), 1e-4f) << d;
    // Indices refer to the list as written, dropped entries included. Index 5 is the third copy of
    // (10, 0, 50), which is point 1 of the clean list, and index 9 is the repeated last point.
    EXPECT_FLOAT_EQ(messy->DistanceAtControlPoint(5), clean->DistanceAtControlPoint(1));
    EXPECT_FLOAT_EQ(messy->DistanceAtControlPoint(9), clean->Length());

    // A line doubling back on itself still measures both legs.
    Spline* back = make({{0, 0, 0}, {0, 0, 100}, {0, 0, 0}});
    EXPECT_GT(back->Length(), 199.0f);
    EXPECT_NEAR(back->GetPositionAtDistance(back->Length()).z, 0.0f, 0.01f);
}

TEST_F(SplineFixture, AnyTableResolutionGivesTheSameCurve) {
    Spline* reference = make(longTrack());
    // Zero, a negative number and not-a-number are no usable densities, and 0.01 asks for one
    // sample in 100 m. Length and positions must still match the spline built with the default.
    for (float perMetre : {0.0f, -1.0f, 0.01f, 5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        auto* go = GameObject::Create("R");
        auto* s = go->AddComponent<Spline>();
        // Set before Build(), which is when the table is made.
        s->samplesPerMetre = perMetre;
        s->controlPoints = longTrack();
        s->Build();
        ASSERT_TRUE(s->initialized()) << perMetre;
        EXPECT_NEAR(s->Length(), reference->Length(), 0.01f) << perMetre;
        for (float d = 0; d < s->Length(); d += 997.0f) {
            float t = s->DistanceToParameter(d);
            EXPECT_NEAR(s->ParameterToDistance(t), d, 0.01f) << perMetre;
            EXPECT_LT(dist(s->GetPositionAtDistance(d), reference->GetPositionAtDistance(d)), 0.01f)
                << perMetre;
        }
    }
}

// ---------------------------------------------------------------- in the scene

TEST_F(SplineFixture, SplineAuthoredInASceneIsReadyAfterLoading) {
    // The builder just assigns points and never calls Build(), so the spline has to build itself
    // while the scene loads.
    SceneManager::registerBuilder("SplineScene", [](Scene&) {
        auto* go = GameObject::Create("Authored");
        go->AddComponent<Spline>()->controlPoints = {{0, 0, 0}, {0, 0, 250}};
    });
    world.loadScene("SplineScene");
    auto* s = GameObject::Find("Authored")->GetComponent<Spline>();
    ASSERT_TRUE(s->initialized());
    EXPECT_NEAR(s->Length(), 250.0f, 0.01f);

    // The copy is queried straight away, without a step in between, and must already be built.
    GameObject* copy = Instantiate(*s->gameObject());
    auto* c = copy->GetComponent<Spline>();
    ASSERT_TRUE(c->initialized());
    EXPECT_EQ(c->GetPositionAtDistance(100), s->GetPositionAtDistance(100));
}

TEST_F(SplineFixture, GroupCollectsTheChildrensSplinesInChildOrder) {
    auto* root = GameObject::Create("Main Spline Group");
    auto* group = root->AddComponent<SplineGroup>();
    // Makes a direct child of the group, with or without a built spline and active or not; without
    // one it returns null.
    auto child = [&](const char* name, bool withSpline, bool active = true) -> Spline* {
        auto* go = GameObject::Create(name, root);
        go->SetActive(active);
        if (!withSpline) return nullptr;
        auto* s = go->AddComponent<Spline>();
        s->controlPoints = {{0, 0, 0}, {0, 0, 10}};
        s->Build();
        return s;
    };
    Spline* forward = child("Forward", true);
    child("Scenery", false);
    Spline* reverse = child("Reverse", true);
    Spline* spare = child("Spare", true, false);
    // A spline one level deeper, which must not be collected: the count below stays at 3.
    GameObject::Create("Grandchild", reverse->gameObject())->AddComponent<Spline>();

    group->CollectChildren();
    ASSERT_EQ(group->splines.size(), 3u);
    // Scenery has no spline and leaves no gap, so Reverse gets index 1 although it is the third
    // child. The inactive Spare is collected as well, and indices outside the list give null.
    EXPECT_EQ(group->get(0), forward);
    EXPECT_EQ(group->get(1), reverse);
    EXPECT_EQ(group->get(2), spare);
    EXPECT_EQ(group->get(3), nullptr);
    EXPECT_EQ(group->get(-1), nullptr);

    // The new child order shows in the group after collecting again.
    reverse->transform().SetSiblingIndex(0);
    group->CollectChildren();
    ASSERT_EQ(group->splines.size(), 3u);
    EXPECT_EQ(group->get(0), reverse);
    EXPECT_EQ(group->get(1), forward);

    // Forward has been at index 1 since the reordering. Its entry is still in the list after the
    // step but reads as null, until the next collection drops it and leaves two.
    Destroy(forward->gameObject());
    world.step();
    EXPECT_EQ(group->get(1), nullptr); // a destroyed spline's reference tests false
    group->CollectChildren();
    EXPECT_EQ(group->splines.size(), 2u);
}
