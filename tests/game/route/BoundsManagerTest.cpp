#include "game/route/BoundsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/world/CameraManager.h"
#include "game/world/Lightning.h"
#include "game/world/WeatherManager.h"
#include "tests/game/GameTestSupport.h"

#include <memory>
#include <string>

using namespace velmora;
using namespace velmora::game;
using namespace velmora::gametest;

namespace {

using Zone = BoundsManager::boundStates;

// A straight line along +z with three covered places, named and tagged as the route builder
// makes them: a tunnel over z 30-70, a covered station over 130-170, a shelter over 230-240.
class BoundsManagerTest : public PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    GameObject* camera = nullptr;
    GameObject* rain = nullptr;
    GameObject* rainOutside = nullptr;
    Light* sun = nullptr;
    Lightning* flashes = nullptr;
    BoundsManager* zones = nullptr;
    CameraManager* cameras = nullptr;
    WeatherManager* weather = nullptr;
    static constexpr Color kDayAmbient = Color::bytes(120, 112, 100, 255);

    void SetUp() override {
        PrefsTest::SetUp();
        fresh();
        for (int v = 0; v <= 6; ++v)
            prefs::angleisOn.setInt(v, 1);
    }
    // Another drive: a new engine (the old one goes first: one at a time).
    void fresh() {
        world.reset();
        resetGameStatics();
        world = std::make_unique<HeadlessWorld>(1.0 / 30.0);
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }

    static void volume(GameObject* root, int n, const char* tag, float z0, float z1) {
        GameObject* g = GameObject::Create("Bound " + std::to_string(n), root);
        g->tag = tag;
        g->transform.setPosition({0, 3, (z0 + z1) * 0.5f});
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {10, 8, z1 - z0};
        box->isTrigger = true;
    }

    void start(int weatherIndex, int route = 2, int view = 0) {
        GameObject* bounds = GameObject::Create("Bounds");
        // Created out of order: the drive collects them by name.
        volume(bounds, 2, "Station", 130, 170);
        volume(bounds, 1, "Tunnel", 30, 70);
        volume(bounds, 3, "Shelter", 230, 240);
        GameObject* parent = GameObject::Create("Rain");
        rain = GameObject::Create("RainDrops", parent);
        rainOutside = GameObject::Create("RainOutside");
        sun = GameObject::Create("Directional light")->AddComponent<Light>();
        flashes = sun->gameObject()->AddComponent<Lightning>();
        flashes->setEnabled(weatherIndex == 5);
        camera = GameObject::Create("Main Camera");
        auto* cam = camera->AddComponent<Camera>();
        GameObject* script = GameObject::Create("ScriptObject");
        weather = script->AddComponent<WeatherManager>();
        weather->weatherIndex = weatherIndex;
        weather->overheadRain = rain;
        cameras = script->AddComponent<CameraManager>();
        cameras->mainCamera = cam;
        cameras->camCount = view;
        zones = script->AddComponent<BoundsManager>();
        Game::weatherManager = weather;
        Game::cameraManager = cameras;
        Game::boundsManager = zones;
        Game::route = route;
        RenderSettings::ambientLight = kDayAmbient;
        at(0);
        zones->StartCoroutine(zones->Initialize());
        world->step(2);
    }
    void at(float z) const { camera->transform.setPosition({0, 2.5f, z}); }
    // The camera at `z`, then long enough for one test to have seen it.
    void settleAt(float z) const {
        at(z);
        world->advanceSeconds(0.15);
    }
    bool rainAround() const { return rain->transform.parent()->gameObject()->activeSelf(); }
};

TEST_F(BoundsManagerTest, CollectsTheVolumesByNameAndRecordsTheWeather) {
    start(5);
    ASSERT_EQ(zones->bounds.size(), 3u);
    EXPECT_EQ(zones->bounds[0]->name(), "Bound 1");
    EXPECT_EQ(zones->bounds[2]->name(), "Bound 3");
    EXPECT_TRUE(zones->itIsRaining);
    EXPECT_TRUE(zones->itIsNight);
    EXPECT_FALSE(rainOutside->activeSelf()) << "the outside rain waits for a covered place";
    EXPECT_EQ(zones->origColor, kDayAmbient);
    EXPECT_EQ(BoundsManager::kindOf("Tunnel"), BoundsManager::tunnel);
    EXPECT_EQ(BoundsManager::kindOf("Station"), BoundsManager::station);
    EXPECT_EQ(BoundsManager::kindOf("Shelter"), BoundsManager::misc);
    EXPECT_EQ(BoundsManager::kindOf("Untagged"), BoundsManager::misc);
}

// The camera standing at a place along the line: the zone the next tests find.
TEST_F(BoundsManagerTest, ZoneOfAStandingCamera) {
    struct Row {
        const char* what;
        float z;
        Zone zone;
        bool inTunnel;
    };
    const Row rows[] = {
        {"open line before the tunnel", 10, BoundsManager::free, false},
        {"just outside the portal", 29.99f, BoundsManager::free, false},
        {"exactly on the portal face", 30, BoundsManager::tunnel, true},
        {"inside the tunnel", 50, BoundsManager::tunnel, true},
        {"exactly on the far face", 70, BoundsManager::tunnel, true},
        {"just past the far portal", 70.01f, BoundsManager::free, false},
        {"under the station's roof", 150, BoundsManager::station, true},
        {"under a shelter", 235, BoundsManager::misc, false},
        {"open line at the end", 300, BoundsManager::free, false},
    };
    start(4);
    for (const Row& r : rows) {
        settleAt(r.z);
        EXPECT_EQ(zones->boundState, r.zone) << r.what;
        EXPECT_EQ(cameras->insideTunnel, r.inTunnel) << r.what;
        EXPECT_EQ(zones->tunnelObjects, r.inTunnel) << r.what;
    }
}

// A camera riding through the tunnel: at ten tests a second the zone changes at most a tenth of
// a second (and a frame) after the camera crosses a face, and a quick pass is not missed.
TEST_F(BoundsManagerTest, EntryAndExitOfAMovingCamera) {
    struct Row {
        const char* what;
        float speed; // m/s
    };
    const Row rows[] = {
        {"walking pace", 2}, {"a train at 80 km/h", 22}, {"quickly: 300 m/s, 4 m between frames", 300}};
    start(4);
    for (const Row& r : rows) {
        settleAt(0);
        ASSERT_FALSE(cameras->insideTunnel) << r.what;
        const double frame = world->frameSeconds();
        const double entry = 30 / r.speed, exit = 70 / r.speed;
        double firstIn = -1, firstOutAfter = -1;
        double t = 0;
        for (; t < exit + 1; t += frame) {
            at(float(r.speed * t));
            world->step(1);
            if (cameras->insideTunnel && firstIn < 0) firstIn = t;
            if (firstIn >= 0 && !cameras->insideTunnel && firstOutAfter < 0) firstOutAfter = t;
        }
        ASSERT_GE(firstIn, 0) << r.what << ": the pass was not seen";
        EXPECT_GE(firstIn, entry - frame) << r.what;
        EXPECT_LE(firstIn, entry + BoundsManager::kCheckInterval + 2 * frame) << r.what;
        ASSERT_GE(firstOutAfter, 0) << r.what;
        EXPECT_GE(firstOutAfter, exit - frame) << r.what;
        EXPECT_LE(firstOutAfter, exit + BoundsManager::kCheckInterval + 2 * frame) << r.what;
    }
}

TEST_F(BoundsManagerTest, RainGivesWayUnderCoverAndComesBack) {
    start(4);
    EXPECT_TRUE(rainAround());
    for (float z : {50.0f, 150.0f, 235.0f}) {
        settleAt(z);
        EXPECT_FALSE(rainAround()) << z;
        EXPECT_TRUE(rainOutside->activeSelf()) << z;
        EXPECT_FALSE(weather->cameraRain) << z;
        EXPECT_TRUE(weather->outsideRain) << z;
        settleAt(100);
        EXPECT_TRUE(rainAround()) << z;
        EXPECT_FALSE(rainOutside->activeSelf()) << z;
        EXPECT_TRUE(weather->cameraRain) << z;
        EXPECT_FALSE(weather->outsideRain) << z;
    }
}

TEST_F(BoundsManagerTest, WithoutRainTheRainSwitchesDoNothing) {
    for (int w : {1, 2, 3}) {
        fresh();
        start(w);
        settleAt(50);
        EXPECT_TRUE(rainAround()) << w;
        EXPECT_FALSE(rainOutside->activeSelf()) << w;
        EXPECT_TRUE(weather->cameraRain) << w;
        EXPECT_FALSE(flashes->enabled()) << w;
        EXPECT_TRUE(cameras->insideTunnel) << w << ": the lighting follows the zone in any weather";
    }
}

// Tunnel lighting: dark ambient in tunnels and covered stations, except on route 1 where the
// sun's light is kept on; a shelter leaves the light alone.
TEST_F(BoundsManagerTest, TunnelLightingByRoute) {
    struct Row {
        int route;
        float z;
        Color ambient;
        const char* what;
    };
    const Row rows[] = {
        {1, 50, kDayAmbient, "route 1 tunnel"},
        {1, 150, kDayAmbient, "route 1 covered station"},
        {2, 50, BoundsManager::kTunnelAmbient, "route 2 tunnel"},
        {2, 150, BoundsManager::kTunnelAmbient, "route 2 covered station"},
        {3, 50, BoundsManager::kTunnelAmbient, "route 3 tunnel"},
        {3, 235, kDayAmbient, "route 3 shelter"},
    };
    for (const Row& r : rows) {
        fresh();
        start(1, r.route);
        settleAt(r.z);
        EXPECT_EQ(RenderSettings::ambientLight, r.ambient) << r.what;
        EXPECT_TRUE(sun->enabled()) << r.what;
        settleAt(100);
        EXPECT_EQ(RenderSettings::ambientLight, kDayAmbient) << r.what << ": leaving restores it";
        EXPECT_FALSE(cameras->insideTunnel) << r.what;
    }
}

// In a storm the flashes pause under cover and come back; the storm's own light (the sun off)
// is given back as it was, and the ambient light too, so the line is not left dark.
TEST_F(BoundsManagerTest, StormPausesTheFlashesAndKeepsItsLight) {
    start(5, 1);
    sun->setEnabled(false); // the storm's sky
    settleAt(50);
    EXPECT_FALSE(flashes->enabled());
    EXPECT_TRUE(sun->enabled()) << "route 1 lights its tunnels with the sun's light";
    settleAt(100);
    EXPECT_TRUE(flashes->enabled());
    EXPECT_FALSE(sun->enabled());

    fresh();
    start(5, 3);
    settleAt(50);
    EXPECT_EQ(RenderSettings::ambientLight, BoundsManager::kTunnelAmbient);
    settleAt(100);
    EXPECT_EQ(RenderSettings::ambientLight, kDayAmbient);
    EXPECT_TRUE(flashes->enabled());
}

// Rain is not a storm: a covered place does not bring lightning into it.
TEST_F(BoundsManagerTest, RainStaysWithoutLightningAfterACoveredPlace) {
    start(4);
    settleAt(150);
    settleAt(100);
    EXPECT_FALSE(flashes->enabled());
    settleAt(50);
    settleAt(100);
    EXPECT_FALSE(flashes->enabled());
}

// Entering a covered place: the cab and the views beside the train stay; others move on. After
// the first tunnel (underground mode) the station view stays too.
TEST_F(BoundsManagerTest, ViewsThatGiveWayUnderCover) {
    struct Row {
        int view;
        bool underground; // a tunnel was visited before
        bool stays;
    };
    const Row rows[] = {{0, false, true},  {1, false, true}, {3, false, true}, {2, false, false},
                        {4, false, false}, {0, true, true},  {2, true, false}, {6, true, true}};
    for (const Row& r : rows) {
        fresh();
        start(1, 2, r.view);
        if (r.underground) {
            settleAt(50);
            settleAt(100);
            ASSERT_TRUE(zones->insideUG);
            cameras->camCount = r.view;
        }
        settleAt(150);
        EXPECT_EQ(cameras->camCount == r.view, r.stays)
            << "view " << r.view << (r.underground ? " underground" : "");
    }
}

TEST_F(BoundsManagerTest, UndergroundModeLatchesInATunnelOnly) {
    start(1);
    settleAt(150);
    EXPECT_FALSE(zones->insideUG) << "a covered station is not underground";
    settleAt(50);
    EXPECT_TRUE(zones->insideUG);
    settleAt(300);
    EXPECT_TRUE(zones->insideUG);
}

// One test every tenth of a second, by a routine that starts a fresh copy of itself: the count
// grows at that rate, never faster (no copies pile up), and keeps going for the whole drive.
TEST_F(BoundsManagerTest, TheTestRestartsItselfTenTimesASecond) {
    start(1);
    const int first = zones->checks;
    world->advanceSeconds(3);
    EXPECT_NEAR(zones->checks - first, 30, 1);
    world->advanceSeconds(120);
    EXPECT_NEAR(zones->checks - first, 1230, 5);
    settleAt(50);
    EXPECT_TRUE(cameras->insideTunnel) << "still following the camera after two minutes";
    // Paused, it waits with the game.
    Time::timeScale = 0;
    const int paused = zones->checks;
    world->step(30);
    EXPECT_EQ(zones->checks, paused);
    Time::timeScale = 1;
    world->advanceSeconds(1);
    EXPECT_GT(zones->checks, paused);
}

} // namespace

// Outside views come down under a station's roof or into a tunnel instead of showing the roof
// or the inside of the hill; a shelter's roof and the open line leave them where they are.
TEST_F(BoundsManagerTest, ACameraAboveACoverComesDownUnderItsCeiling) {
    struct Row {
        const char* what;
        Vector3 at;
        Vector3 expected;
    };
    // Every volume spans heights -1 to 7; 0.6 under the ceiling is 6.4.
    const Row rows[] = {
        {"on the station's roof", {0, 10, 150}, {0, 6.4f, 150}},
        {"exactly at the clearance", {0, 6.4f, 150}, {0, 6.4f, 150}},
        {"under the roof", {0, 4, 150}, {0, 4, 150}},
        {"in the hill over the tunnel", {0, 30, 50}, {0, 6.4f, 50}},
        {"on the footprint's edge", {5, 10, 150}, {5, 6.4f, 150}},
        {"just beside the station", {5.01f, 10, 150}, {5.01f, 10, 150}},
        {"below the floor", {0, -2, 150}, {0, -2, 150}},
        {"over a shelter", {0, 10, 235}, {0, 10, 235}},
        {"over the open line", {0, 10, 100}, {0, 10, 100}},
        {"over the turned station, along its length", {15, 10, 400}, {15, 6.4f, 400}},
        {"beside the turned station", {0, 10, 406}, {0, 10, 406}},
    };
    start(1);
    // A station turned across the line: its length runs along x.
    GameObject* turned = GameObject::Create("Bound 4", GameObject::Find("Bounds"));
    turned->tag = "Station";
    turned->transform.setPosition({0, 3, 400});
    turned->transform.setEulerAngles({0, 90, 0});
    auto* box = turned->AddComponent<BoxCollider>();
    box->size = {10, 8, 40};
    zones->bounds.push_back(box);
    for (const Row& r : rows) {
        const Vector3 got = zones->underCover(r.at, 0.6f);
        EXPECT_NEAR(got.x, r.expected.x, 1e-4f) << r.what;
        EXPECT_NEAR(got.y, r.expected.y, 1e-4f) << r.what;
        EXPECT_NEAR(got.z, r.expected.z, 1e-4f) << r.what;
    }
}

// With the train in a tunnel, a view beside it in the rock or above the vault comes inside the
// tube's walls; along the tube it stays. A train in the open leaves the view alone.
TEST_F(BoundsManagerTest, AViewOfATrainInATunnelStaysInItsTube) {
    struct Row {
        const char* what;
        Vector3 target, camera, expected;
    };
    // The tunnel's box spans x -5..5 and heights -1..7; 0.6 from its sides is x +-4.4, y -0.4..6.4.
    const Row rows[] = {
        {"in the rock to the right", {0, 1, 50}, {12, 3, 45}, {4.4f, 3, 45}},
        {"in the rock to the left and above", {0, 1, 50}, {-9, 11, 50}, {-4.4f, 6.4f, 50}},
        {"inside the tube already", {0, 1, 50}, {3, 4, 40}, {3, 4, 40}},
        {"exactly at the clearance", {0, 1, 50}, {4.4f, 6.4f, 50}, {4.4f, 6.4f, 50}},
        {"ahead along the tube, beyond the portal", {0, 1, 50}, {8, 3, 80}, {4.4f, 3, 80}},
        {"below the floor", {0, 1, 50}, {0, -3, 50}, {0, -0.4f, 50}},
        {"the train under the station's roof", {0, 1, 150}, {12, 3, 150}, {12, 3, 150}},
        {"the train in the open", {0, 1, 100}, {12, 3, 60}, {12, 3, 60}},
    };
    start(1);
    for (const Row& r : rows) {
        const Vector3 got = zones->insideTubeOf(r.target, r.camera, 0.6f);
        EXPECT_NEAR(got.x, r.expected.x, 1e-4f) << r.what;
        EXPECT_NEAR(got.y, r.expected.y, 1e-4f) << r.what;
        EXPECT_NEAR(got.z, r.expected.z, 1e-4f) << r.what;
    }
}
