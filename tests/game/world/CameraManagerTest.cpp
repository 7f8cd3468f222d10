#include "game/world/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/control/CabinManager.h"
#include "game/drive/Game.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"
#include "game/world/WeatherManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

// ---------------------------------------------------------------- pure rules

class CameraDriveTest : public gametest::DriveRun {
  protected:
    CameraManager& cams() { return *Game::cameraManager; }
    Transform& cam() { return cams().mainCamera->gameObject()->transform; }
    void show(int view) {
        cams().camCount = view;
        cams().camRepos();
    }
};

TEST(CameraRules, ViewNumbersOfTheCommandLineFollowTheOptionsList) {
    struct Row {
        int number;
        std::optional<int> view;
    };
    const Row rows[] = {{0, std::nullopt}, {1, 0}, {2, 1},           {3, 2}, {4, 3}, {5, 4}, {6, 5},
                        {7, -1},           {8, 6}, {9, std::nullopt}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        EXPECT_EQ(CameraManager::viewOfNumber(r.number), r.view);
    }
}

TEST(CameraRules, PinchSpreadingZoomsInAndTheFieldOfViewStaysWithin30And60) {
    // Two fingers 200 px apart before the frame; `spread` is how much further apart they are now.
    struct Row {
        float fov, spread, want;
    };
    const Row rows[] = {
        {60, 0, 60},     // no movement
        {60, 50, 45},    // apart by 50 px: 15 degrees narrower
        {45, -50, 60},   // together again
        {40, 33.4f, 30}, // just past the narrow end
        {40, 100, 30},   // far past it
        {30, 0, 30},     // at the narrow end already
        {55, -100, 60},  // past the wide end
        {50, -10, 53},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fov << " " << r.spread);
        const Vector2 p0{400 - r.spread / 2, 300}, p1{600 + r.spread / 2, 300};
        const Vector2 d0{-r.spread / 2, 0}, d1{r.spread / 2, 0};
        EXPECT_NEAR(CameraManager::pinchZoom(r.fov, p0, d0, p1, d1, 0.3f), r.want, 1e-3f);
    }
}

TEST(CameraRules, TheWheelZoomsInByNotchesWithinTheSameLimits) {
    struct Row {
        float fov, notches, want;
    };
    const Row rows[] = {{60, 1, 57},  {60, -1, 60}, {33, 1, 30}, {31, 1, 30},
                        {30, -1, 33}, {59, -1, 60}, {45, 0, 45}, {60, 10, 30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fov << " " << r.notches);
        EXPECT_FLOAT_EQ(CameraManager::wheelZoom(r.fov, r.notches), r.want);
    }
}

TEST(CameraRules, AnglesWrapAFullTurnThenClamp) {
    struct Row {
        float angle, lo, hi, want;
    };
    const Row rows[] = {{0, -15, 5, 0},     {5, -15, 5, 5},    {5.5f, -15, 5, 5},   {-15, -15, 5, -15},
                        {-20, -15, 5, -15}, {365, -15, 15, 5}, {-362, -15, 15, -2}, {400, 0, 80, 40}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.angle);
        EXPECT_FLOAT_EQ(CamRotate::clampAngle(r.angle, r.lo, r.hi), r.want);
    }
}

TEST(CameraRules, TheCabLookAroundTurnsWithTheDragAndStopsAtItsLimits) {
    CamRotate r;
    r.limitYawAround(0);
    r.drag({10, 0}, 0.02f); // 10 px right: 10 * 80 * 0.5 * 0.02 = 8 degrees
    EXPECT_FLOAT_EQ(r.x, 8);
    r.drag({10, 0}, 0.02f);
    EXPECT_FLOAT_EQ(r.x, 15); // the yaw limit
    r.drag({0, 10}, 0.02f);   // up: looks up, 4 degrees
    EXPECT_FLOAT_EQ(r.y, -4);
    r.drag({0, 100}, 0.02f);
    EXPECT_FLOAT_EQ(r.y, -15);
    r.drag({0, -1000}, 0.02f);
    EXPECT_FLOAT_EQ(r.y, 5);
    // Only drags away from the levers on the right sixth turn the cab.
    EXPECT_TRUE(CamRotate::dragsCamera({1066, 0}, 1280));
    EXPECT_FALSE(CamRotate::dragsCamera({1067, 0}, 1280));
}

TEST_F(CameraDriveTest, TheOrbitStandsAtItsDistanceOnTheAskedSideAndLooksAtTheTarget) {
    GameObject* target = GameObject::Create("OrbitTarget");
    GameObject* cam = GameObject::Create("OrbitCamera");
    target->transform.setPosition({10, 2, -5});
    MouseOrbit orbit;
    orbit.yMinLimit = 0, orbit.yMaxLimit = 90;
    orbit.start(&target->transform, 20, {0, 1, 1}); // behind (+z) and 45 degrees up
    orbit.apply(cam->transform);
    const Vector3 off = cam->transform.position() - target->transform.position();
    EXPECT_NEAR(glm::length(off), 20, 1e-3f);
    EXPECT_NEAR(off.x, 0, 1e-3f);
    EXPECT_NEAR(off.y, 20 / std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(off.z, 20 / std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(glm::dot(cam->transform.forward(), -off / 20.0f), 1, 1e-4f);
    // A pitch below the limits is held at the lower one: level, at the target's height.
    orbit.start(&target->transform, 20, {1, -1, 0});
    orbit.apply(cam->transform);
    EXPECT_NEAR(cam->transform.position().y, 2, 1e-3f);
    EXPECT_NEAR(cam->transform.position().x, 30, 1e-3f);
}

TEST_F(CameraDriveTest, TheFollowStandsBehindItsTargetAtItsHeightAndEasesCurves) {
    GameObject* target = GameObject::Create("FollowTarget");
    GameObject* cam = GameObject::Create("FollowCamera");
    target->transform.setPosition({0, 5, 100});
    SmoothFollow f;
    f.start(&target->transform, 12, 0.5f);
    f.apply(cam->transform, 1 / 30.0f);
    EXPECT_NEAR(cam->transform.position().x, 0, 1e-3f);
    EXPECT_NEAR(cam->transform.position().y, 5.5f, 1e-3f);
    EXPECT_NEAR(cam->transform.position().z, 88, 1e-3f);
    EXPECT_GT(cam->transform.forward().z, 0.99f);
    // The target turns a quarter to the right: the camera swings after it, not at once.
    target->transform.setRotation(math::euler({0, 90, 0}));
    f.apply(cam->transform, 1 / 30.0f);
    EXPECT_GT(f.currentRotationAngle, 5);
    EXPECT_LT(f.currentRotationAngle, 30);
    for (int i = 0; i < 200; ++i)
        f.apply(cam->transform, 1 / 30.0f);
    EXPECT_NEAR(f.currentRotationAngle, 90, 0.5f);
    EXPECT_NEAR(cam->transform.position().x, -12, 0.1f);
}

TEST(CameraRules, TheSignalViewStandsBeforeItsSignalOutFromTheLine) {
    struct Row {
        Vector3 towardsTrain, outward, offset;
    };
    const Row rows[] = {
        {{0, 0, -1}, {1, 0, 0}, {4, 3, -12}},     // the train comes from -z; the signal on the +x side
        {{0, 0, -1}, {-1, 0, 0}, {-4, 3, -12}},   // the other side
        {{1, 0, 0}, {0, 0, 1}, {12, 3, 4}},       // along x
        {{0, 0, -50}, {2, 5, 0.3f}, {4, 3, -12}}, // lengths, heights and skew do not count
    };
    for (const Row& r : rows) {
        const Vector3 at =
            CameraManager::signalViewPoint({100, 1, 50}, r.towardsTrain, r.outward) - Vector3(100, 1, 50);
        EXPECT_NEAR(glm::length(at - r.offset), 0, 1e-4f) << at.x << " " << at.y << " " << at.z;
    }
}

// ---------------------------------------------------------------- in a drive

// Every view on a real train and route: where the camera stands relative to its anchor and what
// it looks at.
TEST_F(CameraDriveTest, EachViewStandsWhereItsRulesPutIt) {
    newWorld(1.0 / 30.0, true);
    gametest::chooseQuickDrive(2, 1, 3, 1, 3);
    load();
    openingSequence();
    CameraManager& c = cams();
    Transform& car = c.FirstCar->transform;

    show(0);
    EXPECT_EQ(cam().parent(), &c.camPos0->transform);
    EXPECT_NEAR(glm::length(cam().position() - c.camPos0->transform.position()), 0, 1e-3f);
    EXPECT_TRUE(Game::cabinManager->cabinView->activeInHierarchy());
    EXPECT_FALSE(car.Find("Body")->gameObject()->activeSelf());
    EXPECT_GT(glm::dot(cam().forward(), car.forward()), 0.98f); // down the line
    EXPECT_LT(cam().forward().y, 0);                            // a little down, at the desk

    struct Follow {
        int view;
        GameObject* anchor;
        float distance, height;
    };
    const Follow follows[] = {
        {1, c.camPos1, 0.1f, 0}, {2, c.camPos2, 12.4f, 0.4f}, {3, c.camPos3, 1, 0}, {5, c.camPos2, 10, 130}};
    for (const Follow& f : follows) {
        SCOPED_TRACE(f.view);
        show(f.view);
        ASSERT_TRUE(f.anchor);
        EXPECT_EQ(cam().parent(), nullptr);
        EXPECT_TRUE(car.Find("Body")->gameObject()->activeSelf());
        EXPECT_FALSE(Game::cabinManager->cabinView->activeSelf());
        const Vector3 a = f.anchor->transform.position();
        const Vector3 off = cam().position() - a;
        EXPECT_NEAR(off.y, f.height + (f.view == 2 ? CameraManager::kChaseRise : 0), 1e-2f);
        EXPECT_NEAR(std::hypot(off.x, off.z), f.distance, 1e-2f);
        EXPECT_LT(glm::dot(Vector3(off.x, 0, off.z), car.forward()), 0.0f); // behind the anchor
        EXPECT_GT(glm::dot(cam().forward(), glm::normalize(a - cam().position())), 0.999f);
    }
    // The chase views frame the train: its nose (the head-light at the front; behind the train,
    // the last car) lies in the picture above the HUD's bottom band, not behind or under the
    // camera.
    auto inPicture = [&](Vector3 world) {
        const Vector3 p = c.mainCamera->WorldToScreenPoint(world);
        return p.z > 0 && p.x > 0.05f * Screen::width && p.x < 0.95f * Screen::width &&
               p.y > 0.15f * Screen::height && p.y < 0.95f * Screen::height;
    };
    for (int view : {1, 2, 3}) {
        SCOPED_TRACE(view);
        show(view);
        const Vector3 watched =
            view == 3 ? c.camPos3->transform.parent()->position() : c.camPos0->transform.position();
        EXPECT_TRUE(inPicture(watched));
    }

    show(4);
    Signal* s = Game::signalManager->routeSignal[size_t(Game::signalManager->signalCounter)].get();
    ASSERT_TRUE(s);
    EXPECT_NEAR(glm::length(cam().position() - s->transform().position()), std::sqrt(16.0f + 9 + 144), 1e-3f);
    EXPECT_GT(glm::dot(cam().forward(), glm::normalize(car.position() - cam().position())), 0.999f);
    // Before the signal as the train sees it, on the side its lit face looks to: nearer the train
    // than the signal.
    EXPECT_LT(glm::length(cam().position() - car.position()),
              glm::length(s->transform().position() - car.position()) - 10);

    show(-1);
    EXPECT_NEAR(glm::length(cam().position() - car.position()), 15, 1e-3f);
    EXPECT_GE(c.mouseOrbit.y, 10);
    EXPECT_LE(c.mouseOrbit.y, 80);
    EXPECT_GT(cam().position().y, car.position().y);

    for (int station : {1, 2}) {
        SCOPED_TRACE(station);
        Game::stCamCount = station;
        show(6);
        GameObject* anchor = c.stopCamPos[station];
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->name, "StopCamA" + std::to_string(station));
        EXPECT_NEAR(glm::length(cam().position() - anchor->transform.position()), station == 1 ? 10 : 20,
                    1e-3f);
        EXPECT_GT(glm::dot(cam().forward(), glm::normalize(anchor->transform.position() - cam().position())),
                  0.999f);
    }
}

// The camera button's cycle over the ticked views, from each start, in the open and in a tunnel.
TEST_F(CameraDriveTest, TheCycleStopsAtTheNextTickedView) {
    startQuick(1, 1, 3, 1, 3);
    struct Row {
        const char* ticked; // "angleisOn0".."angleisOn6", 1 ticked
        int from;
        bool tunnel;
        int weather;
        int want;
    };
    const Row rows[] = {
        {"1111111", 0, false, 1, 1},  {"1111111", 3, false, 1, 4},  {"1111111", 4, false, 1, 5},
        {"1111111", 4, false, 4, -1}, {"1111111", 4, false, 5, -1}, {"1111111", 5, false, 1, -1},
        {"1111111", -1, false, 1, 0}, {"1011111", 0, false, 1, 2},  {"1001111", 0, false, 1, 2},
        {"1100111", 1, false, 1, 4},  {"1110111", 1, false, 1, 3},  {"1111111", 1, true, 1, 3},
        {"1111111", 3, true, 1, 0},   {"0111111", -1, true, 1, 1},  {"1000000", 1, false, 1, 0},
        {"0000001", 0, false, 1, 5},  {"0000010", 0, false, 1, -1}, {"1111111", 6, false, 1, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.ticked << " from " << r.from << (r.tunnel ? " tunnel" : "")
                                        << " weather " << r.weather);
        for (int n = 0; n <= 6; ++n)
            PlayerPrefs::SetInt("angleisOn" + std::to_string(n), r.ticked[n] - '0');
        cams().insideTunnel = r.tunnel;
        Game::weatherManager->weatherIndex = r.weather;
        cams().camCount = r.from;
        cams().camSwitch();
        EXPECT_EQ(cams().camCount, r.want);
    }
    // Only open-air views ticked, in a tunnel: the cycle gives up instead of searching for ever.
    for (int n = 0; n <= 6; ++n)
        PlayerPrefs::SetInt("angleisOn" + std::to_string(n), n >= 3 ? 1 : 0);
    cams().insideTunnel = true;
    cams().camCount = 0;
    cams().camSwitch();
    EXPECT_EQ(cams().camCount, 0);
}

TEST_F(CameraDriveTest, ZoomActsInTheCabAndCloseChaseOnlyAndEveryPlacementResetsIt) {
    startQuick(1, 1, 3, 1, 3);
    struct Row {
        int view;
        bool zooms;
    };
    const Row rows[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {-1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        show(r.view);
        EXPECT_FLOAT_EQ(cams().mainCamera->fieldOfView, 60);
        Input::queue({InputEvent::Scroll, {}, 0, 0, KeyCode::None, 2});
        world->step();
        EXPECT_FLOAT_EQ(cams().mainCamera->fieldOfView, r.zooms ? 54.0f : 60.0f);
    }
    show(0);
    EXPECT_FLOAT_EQ(cams().mainCamera->fieldOfView, 60);
}

TEST_F(CameraDriveTest, AStormHoldsTheCabsPitchLevel) {
    startQuick(1, 1, 3, 1, 3);
    for (int weather : {1, 3, 4, 5}) {
        SCOPED_TRACE(weather);
        Game::weatherManager->weatherIndex = weather;
        show(0);
        const bool storm = weather >= 4;
        EXPECT_FLOAT_EQ(cams().camRotate.yMinLimit, storm ? 0.0f : -15.0f);
        EXPECT_FLOAT_EQ(cams().camRotate.yMaxLimit, storm ? 0.0f : 5.0f);
        if (Game::weatherManager->overheadRain) {
            EXPECT_EQ(Game::weatherManager->overheadRain->activeSelf(), !storm);
        }
    }
}

TEST_F(CameraDriveTest, TheViewKeyWalksTheCycleAndTheStationViewIsNotStored) {
    startQuick(1, 1, 3, 1, 3);
    ASSERT_EQ(cams().camCount, 0);
    Input::tapKey(KeyCode::V);
    world->step();
    EXPECT_EQ(cams().camCount, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("lastUsedCam"), 1);
    show(6);
    EXPECT_EQ(PlayerPrefs::GetInt("lastUsedCam"), 1);
    Input::tapKey(KeyCode::V); // not in a stop's station view
    world->step();
    EXPECT_EQ(cams().camCount, 6);
}

// --camera: the drive starts in the asked view from its first picture; the station view stays
// until the player moves on.
TEST_F(CameraDriveTest, TheStartViewOfTheCommandLineShowsFromTheFirstPicture) {
    CameraManager::startView = 2;
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    EXPECT_EQ(cams().camCount, 2);
    EXPECT_FALSE(CameraManager::startView); // this drive's only
    openingSequence();
    EXPECT_EQ(cams().camCount, 2);

    newWorld(1.0 / 30.0);
    CameraManager::startView = 6;
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    openingSequence();
    EXPECT_EQ(cams().camCount, 6);
    EXPECT_EQ(PlayerPrefs::GetInt("lastUsedCam"), 2); // the stored view is kept
    cams().camSwitch();
    EXPECT_EQ(cams().camCount, 0);
}

} // namespace
