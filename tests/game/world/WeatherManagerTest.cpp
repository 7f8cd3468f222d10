/*
 * Builds a small route scene, runs the weather set-up on it and compares the sun, tree tint, fog,
 * sky and rain objects with tables of expected results. A drive is set up by Initialize, then
 * weatherInit, then timeInit, the last two taking the drive type that decides where the choice is
 * read from. Inputs and many results are static members of the menu, level, weather and render
 * classes, so the fixture puts the render settings in a known state for each test and clears the
 * forced choices afterwards.
 */
#include "game/world/WeatherManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/route/BoundsManager.h"
#include "game/world/Lightning.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velmora;
using namespace velmora::game;

namespace {

constexpr Color kHaze = Color::bytes(206, 212, 214);
constexpr Color kRouteZenith = Color::bytes(70, 130, 210);
constexpr float kHazeDensity = 0.0011f;

// A route scene as the builder makes it: the sun, the camera with its "Fog" child, trees sharing
// the "Trees" material (and a bush of another material the weather must leave alone), the
// route's blue sky and distance haze.
class WeatherManagerTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    Light* sun = nullptr;
    GameObject* fogChild = nullptr;
    MaterialPtr trees = Material::make(Color::white());
    MaterialPtr other = Material::make(Color::bytes(10, 200, 30));
    WeatherManager* weather = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        world = std::make_unique<HeadlessWorld>(1.0 / 30.0);
        GameObject* light = GameObject::Create("Directional light");
        sun = light->AddComponent<Light>();
        sun->intensity = 0.9f;
        light->transform.setEulerAngles({45, 60, 0});
        GameObject* cam = GameObject::Create("Main Camera");
        fogChild = GameObject::Create("Fog", cam);
        trees->name = "Trees";
        trees->color = Color::bytes(1, 2, 3); // left tinted by an earlier drive
        GameObject* root = GameObject::Create("Trees");
        // All three renderers hold the same material, so the tests read the tint of every tree
        // through the one trees pointer.
        for (int i = 0; i < 3; ++i)
            GameObject::Create("Tree", root)->AddComponent<MeshRenderer>()->materials = {trees};
        GameObject::Create("Bush")->AddComponent<MeshRenderer>()->materials = {other};
        // A sky material carries its zenith in color and its horizon in emission; the sky checks
        // further down rely on that split.
        auto sky = Material::make(kRouteZenith, false);
        sky->emission = Color::bytes(200, 214, 226);
        RenderSettings::skybox = sky;
        RenderSettings::skyKind = SkyKind::Day;
        // Differs from the grey of 100 that the look test expects, so that check passes only if
        // the set-up writes the ambient light itself.
        RenderSettings::ambientLight = Color::bytes(120, 112, 100);
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Exponential;
        RenderSettings::fogDensity = kHazeDensity;
        RenderSettings::fogColor = kHaze;
        weather = GameObject::Create("ScriptObject")->AddComponent<WeatherManager>();
    }
    void TearDown() override {
        // The forced choices are static and beat the menu's, so a value left here would decide the
        // weather of the next test as well.
        WeatherManager::forcedWeather = 0;
        WeatherManager::forcedTime = 0;
        world.reset();
        RenderSettings::resetStatics();
        PrefsTest::TearDown();
    }
    // The hub's order, for a quick drive with this choice.
    void startQuick(int w, int t) {
        // Drive type 2 takes its choice from these two counters, so they must be written before
        // the init calls. A non-zero forced value still wins over them.
        MenuScript::weatherCount = w;
        MenuScript::timeCount = t;
        weather->Initialize();
        weather->weatherInit(2);
        weather->timeInit(2);
    }
};

// The sky a row expects. Evening keeps the route's zenith and changes only the horizon, while
// Clouds and Night replace both colours.
enum Sky { Route, Clouds, Night, Evening };

// One weather and time pair with the scene it must produce. The sun angle is the pitch in degrees
// and may be negative; treeGrey is used for all three colour channels; a row that gives no sun
// colour expects white.
struct Look {
    int weather, time;
    float sunAngle, sunIntensity;
    int treeGrey;
    float fogDensity; // the haze or the fog
    Color fogColor;
    Sky sky;
    Color sunColor = Color::bytes(255, 255, 255);
};

// GoogleTest finds this overload by the argument's type and uses it to name the row in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const Look& l, std::ostream* os) {
    *os << "weather " << l.weather << " time " << l.time;
}

constexpr Color kDark = Color::bytes(15, 15, 15);

class WeatherLookTest : public WeatherManagerTest, public ::testing::WithParamInterface<Look> {};

TEST_P(WeatherLookTest, PutsTheWeatherAndTimeIntoTheScene) {
    const Look& e = GetParam();
    startQuick(e.weather, e.time);
    EXPECT_EQ(weather->weatherIndex, e.weather);
    EXPECT_EQ(weather->timeIndex, e.time);
    const Vector3 euler = sun->transform().eulerAngles();
    // Brings a negative pitch into the 0 to 360 range: the night rows' -10 becomes 350.
    const float angle = e.sunAngle < 0 ? e.sunAngle + 360 : e.sunAngle;
    // Euler angles come back in any equivalent form: compare the sun's direction instead.
    GameObject* probe = GameObject::Create("probe");
    // The yaw of 60 is the one SetUp gave the light, so the set-up may change the sun's pitch but
    // has to keep its heading.
    probe->transform.setEulerAngles({angle, 60, 0});
    const Vector3 want = probe->transform.forward(), got = sun->transform().forward();
    EXPECT_NEAR(got.x, want.x, 1e-3f) << euler.x;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << euler.x;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << euler.x;
    EXPECT_FLOAT_EQ(sun->intensity, e.sunIntensity);
    EXPECT_EQ(sun->color, e.sunColor);
    EXPECT_EQ(trees->color, Color::bytes(e.treeGrey, e.treeGrey, e.treeGrey, 255));
    EXPECT_EQ(other->color, Color::bytes(10, 200, 30));
    EXPECT_EQ(RenderSettings::ambientLight, Color::bytes(100, 100, 100, 255));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, e.fogDensity);
    EXPECT_EQ(RenderSettings::fogColor, e.fogColor);
    // The child stays hidden in every row, the thick fog of weather 3 included: fog comes from the
    // render settings alone.
    EXPECT_FALSE(fogChild->activeSelf());
    // Stops the test here when there is no sky, since the switch below dereferences it.
    ASSERT_TRUE(RenderSettings::skybox);
    switch (e.sky) {
    case Route:
        EXPECT_EQ(RenderSettings::skybox->color, kRouteZenith);
        EXPECT_EQ(RenderSettings::skyKind, SkyKind::Day);
        break;
    case Clouds:
        EXPECT_EQ(RenderSettings::skybox->color, kCloudZenith);
        EXPECT_EQ(RenderSettings::skybox->emission, kCloudHorizon);
        EXPECT_EQ(RenderSettings::skyKind, SkyKind::Day);
        break;
    case Evening:
        EXPECT_EQ(RenderSettings::skybox->color, kRouteZenith);
        // Index 4 is also the time of the one row that expects this sky, weather 1 at time 4.
        EXPECT_EQ(RenderSettings::skybox->emission, kTimeLooks[4].skyHorizon);
        EXPECT_EQ(RenderSettings::skyKind, SkyKind::Day);
        break;
    case Night:
        EXPECT_EQ(RenderSettings::skybox->color, kNightZenith);
        EXPECT_EQ(RenderSettings::skybox->emission, kNightHorizon);
        EXPECT_EQ(RenderSettings::skyKind, SkyKind::Night);
        break;
    }
}

// The fog of weather 3, about seven times as dense as the route's haze (0.008 against 0.0011).
constexpr float F = 0.008f;
constexpr float H = kHazeDensity;
constexpr Color kMorningSun = Color::bytes(255, 238, 214), kAfternoonSun = Color::bytes(255, 246, 230),
                kEveningSun = Color::bytes(255, 178, 118);
// The route's haze 60 % of the way to the evening's horizon.
const Color kEveningHaze(kHaze.r + (kTimeLooks[4].skyHorizon.r - kHaze.r) * 0.6f,
                         kHaze.g + (kTimeLooks[4].skyHorizon.g - kHaze.g) * 0.6f,
                         kHaze.b + (kTimeLooks[4].skyHorizon.b - kHaze.b) * 0.6f, kHaze.a);

// Time sets the sun's pitch in every weather. Time 5 overrides the rest: its five rows differ only
// in fog density. Before that, weathers 2, 4 and 5 look alike, with a 0.3 sun and trees at 70,
// whatever the hour. Weathers 1 and 3 share sun and tree values but not fog density or sky, and
// only weather 1 gets the evening sky and haze.
INSTANTIATE_TEST_SUITE_P(
    EveryWeatherEveryHour, WeatherLookTest,
    ::testing::Values(
        // weather time  sun angle intensity trees  fog density colour  sky
        Look{1, 1, 45, 0.5f, 255, H, kHaze, Route, kMorningSun}, Look{1, 2, 90, 0.45f, 255, H, kHaze, Route},
        Look{1, 3, 135, 0.55f, 255, H, kHaze, Route, kAfternoonSun},
        Look{1, 4, 180, 0.4f, 200, H, kEveningHaze, Evening, kEveningSun},
        Look{1, 5, -10, 0.4f, 25, H, kDark, Night}, Look{2, 1, 45, 0.3f, 70, H, kHaze, Clouds},
        Look{2, 2, 90, 0.3f, 70, H, kHaze, Clouds}, Look{2, 3, 135, 0.3f, 70, H, kHaze, Clouds},
        Look{2, 4, 180, 0.3f, 70, H, kHaze, Clouds}, Look{2, 5, -10, 0.4f, 25, H, kDark, Night},
        Look{3, 1, 45, 0.5f, 255, F, kHaze, Clouds, kMorningSun},
        Look{3, 2, 90, 0.45f, 255, F, kHaze, Clouds},
        Look{3, 3, 135, 0.55f, 255, F, kHaze, Clouds, kAfternoonSun},
        Look{3, 4, 180, 0.4f, 200, F, kHaze, Clouds, kEveningSun}, Look{3, 5, -10, 0.4f, 25, F, kDark, Night},
        Look{4, 1, 45, 0.3f, 70, H, kHaze, Clouds}, Look{4, 2, 90, 0.3f, 70, H, kHaze, Clouds},
        Look{4, 3, 135, 0.3f, 70, H, kHaze, Clouds}, Look{4, 4, 180, 0.3f, 70, H, kHaze, Clouds},
        Look{4, 5, -10, 0.4f, 25, H, kDark, Night}, Look{5, 1, 45, 0.3f, 70, H, kHaze, Clouds},
        Look{5, 2, 90, 0.3f, 70, H, kHaze, Clouds}, Look{5, 3, 135, 0.3f, 70, H, kHaze, Clouds},
        Look{5, 4, 180, 0.3f, 70, H, kHaze, Clouds}, Look{5, 5, -10, 0.4f, 25, H, kDark, Night}));

// The forced weather and time beat the scenario's and the menu's; without them each drive type
// reads its own source.
struct Source {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    // Type 1 is a career drive and 2 a quick one. A forced value of 0 means not forced.
    int type, forcedWeather, forcedTime;
    bool fromCareer; // else the menu's choice, unless forced
};

class WeatherSourceTest : public WeatherManagerTest, public ::testing::WithParamInterface<Source> {};

TEST_P(WeatherSourceTest, TakesTheRightWeatherAndTime) {
    const Source& s = GetParam();
    // Selects the entry that the expected career values are read from just below.
    LevelManagement::tier = 0;
    LevelManagement::scenario = 0;
    const int careerW = LevelManagement::weather[0][0], careerT = LevelManagement::time[0][0];
    // The menu's choice differs from the career's and from the forced values.
    MenuScript::weatherCount = careerW == 3 ? 2 : 3;
    // A career time of 4 gives the menu 2, any other gives it 4; the weather switches between 2
    // and 3 in the same way. Reading the wrong source therefore always shows up as a wrong index.
    MenuScript::timeCount = careerT == 4 ? 2 : 4;
    WeatherManager::forcedWeather = s.forcedWeather;
    WeatherManager::forcedTime = s.forcedTime;
    // The three calls are spelled out because startQuick would overwrite the menu's choice and fix
    // the type at 2.
    weather->Initialize();
    weather->weatherInit(s.type);
    weather->timeInit(s.type);
    const int w = s.fromCareer ? careerW : MenuScript::weatherCount;
    const int t = s.fromCareer ? careerT : MenuScript::timeCount;
    // Weather and time are overridden separately: with weather forced to 1 and time left at 0, the
    // weather is 1 while the time still comes from the menu.
    EXPECT_EQ(weather->weatherIndex, s.forcedWeather ? s.forcedWeather : w);
    EXPECT_EQ(weather->timeIndex, s.forcedTime ? s.forcedTime : t);
}

INSTANTIATE_TEST_SUITE_P(Sources, WeatherSourceTest,
                         ::testing::Values(Source{"Career", 1, 0, 0, true}, Source{"Quick", 2, 0, 0, false},
                                           Source{"CareerForcedBoth", 1, 5, 5, true},
                                           Source{"QuickForcedWeather", 2, 1, 0, false},
                                           Source{"QuickForcedTime", 2, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherManagerTest, ForcedNightStormDarkensAnOtherwiseClearMorning) {
    WeatherManager::forcedWeather = 5;
    WeatherManager::forcedTime = 5;
    // The menu asks for weather 1 at time 1, which unforced gives trees at 255 under a day sky;
    // the forced pair must turn that into 25 and night.
    startQuick(1, 1);
    EXPECT_EQ(RenderSettings::skyKind, SkyKind::Night);
    EXPECT_EQ(trees->color, Color::bytes(25, 25, 25, 255));
}

// Index 0 gives 70 and index 4 gives 200; every other index tried, negative or past the last time,
// falls through to the night grey of 25. Full brightness comes from Initialize, which whitens the
// material and so removes the tint an earlier drive left on it.
TEST_F(WeatherManagerTest, AdjustTreeBrightnessOnlyKnowsThreeIndices) {
    weather->Initialize();
    EXPECT_EQ(trees->color, Color::white());
    const struct {
        int index, grey;
    } rows[] = {{0, 70}, {4, 200}, {5, 25}, {1, 25}, {3, 25}, {6, 25}, {-1, 25}};
    for (const auto& r : rows) {
        weather->AdjustTreeBrightness(r.index);
        EXPECT_EQ(trees->color, Color::bytes(r.grey, r.grey, r.grey, 255)) << r.index;
    }
}

// A scene without a sun or trees still takes the weather (a scene under construction, a test).
TEST_F(WeatherManagerTest, MissingSunAndTreesAreNotFatal) {
    // The fixture's sun pointer refers to the destroyed light from here on, so nothing below may
    // read through it.
    Destroy(sun->gameObject());
    world->step(1);
    startQuick(3, 5);
    EXPECT_EQ(RenderSettings::fogColor, kDark);
    EXPECT_EQ(RenderSettings::skyKind, SkyKind::Night);
}

// The rain and the storm: each an object with its loop and the rain around the camera
// ("FX_Rain2"), as the drive scene authors them, both hidden until the weather shows one.
TEST_F(WeatherManagerTest, RainAndStormShowWithTheirSoundAndTheStormsLightning) {
    // Builds one effect object. The clip is 44100 silent samples, which gives the looping source
    // something to play, and FX_Rain1 is a sibling that must not be picked as the overhead rain.
    auto effect = [](const char* name) {
        GameObject* g = GameObject::Create(name);
        auto* loop = g->AddComponent<AudioSource>();
        loop->clip = std::make_shared<AudioClip>();
        loop->clip->samples.assign(44100, 0);
        loop->loop = true;
        GameObject::Create("FX_Rain1", g);
        GameObject::Create("FX_Rain2", g);
        return g;
    };
    GameObject* rain = effect("Rain");
    GameObject* storm = effect("Storm");
    Lightning* flashes = sun->gameObject()->AddComponent<Lightning>();
    BoundsManager* zones = weather->gameObject()->AddComponent<BoundsManager>();
    // The set-up's rain flag is checked on this component, which is reached through a static
    // pointer.
    Game::boundsManager = zones;
    weather->Rain = rain;
    weather->Storm = storm;
    struct Row {
        int weather;
        GameObject* shown;
        bool lightning;
    };
    // A null shown means neither object may appear. The closing 0 is a choice outside the five
    // weathers and must leave everything off, even straight after the storm.
    const Row rows[] = {{1, nullptr, false}, {2, nullptr, false}, {3, nullptr, false},
                        {4, rain, false},    {5, storm, true},    {0, nullptr, false}};
    for (const Row& r : rows) {
        // Left over from a drive before: the set-up hides both first.
        rain->SetActive(true);
        storm->SetActive(true);
        flashes->setEnabled(true);
        // These two start cleared, unlike the three switched on above, so a set value seen after
        // the set-up was written by this row and not left by the one before.
        zones->rainDomeFlag = false;
        weather->overheadRain = nullptr;
        startQuick(r.weather, 2);
        EXPECT_EQ(rain->activeSelf(), r.shown == rain) << r.weather;
        EXPECT_EQ(storm->activeSelf(), r.shown == storm) << r.weather;
        EXPECT_EQ(flashes->enabled(), r.lightning) << r.weather;
        EXPECT_EQ(zones->rainDomeFlag, r.shown != nullptr) << r.weather;
        if (r.shown) {
            ASSERT_TRUE(weather->overheadRain) << r.weather;
            EXPECT_EQ(weather->overheadRain->name, "FX_Rain2");
            // Both effects have a child of this name, so only the parent tells whether the rain
            // belongs to the object being shown.
            EXPECT_EQ(weather->overheadRain->transform.parent(), &r.shown->transform);
            EXPECT_TRUE(r.shown->GetComponent<AudioSource>()->isPlaying()) << r.weather;
        } else {
            EXPECT_FALSE(weather->overheadRain) << r.weather;
        }
    }
    // The component belongs to this test's scene, so the static pointer must not outlive it.
    Game::boundsManager = nullptr;
}

TEST_F(WeatherManagerTest, CloudSkiesHideTheSunsDiscAndKeepItsLight) {
    // Cloudy weather puts another material in the skybox slot, so the route's is kept here and put
    // back before each round; otherwise weather 3 would start from the clouds of weather 2.
    const MaterialPtr routeSky = RenderSettings::skybox;
    for (int w : {1, 2, 3, 4, 5}) {
        RenderSettings::skybox = routeSky; // every drive starts with the route's own sky
        startQuick(w, 2);
        // The default of 1 stands for a visible disc: a sky that never sets the value counts as
        // showing it, so the cloud skies must hold an explicit 0.
        EXPECT_EQ(RenderSettings::skybox->GetFloat("sunDisc", 1), w == 1 ? 1 : 0) << w;
    }
}

} // namespace
