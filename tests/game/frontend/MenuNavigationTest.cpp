// The menu's navigation on the real menu scene, run headless: widgets pressed by name, keys and
// drags played frame by frame.
#include "authoring/ui/MainMenuScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UISystem.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/QuickPicker.h"
#include "game/services/AnalyticsService.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

class MenuNavigationTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    MenuScript* menu = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        world = std::make_unique<HeadlessWorld>();
        installUISystem();
        authoring::registerMainMenuScene();
        // A drive's scene only says that it was asked for.
        for (int r = 1; r <= 3; ++r)
            SceneManager::registerBuilder("Route" + std::to_string(r), [](Scene&) {});
        LevelManagement::firstRunStep();
        openMenu();
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
    void openMenu() {
        world->loadScene("MainMenu");
        world->step(); // the start-up
        menu = GameObject::FindObjectOfType<MenuScript>();
        ASSERT_NE(menu, nullptr);
    }
    bool quitAsked() const {
        GameObject* d = GameObject::Find("quitDialog");
        return d && d->activeInHierarchy();
    }
    // A world point at depth 1 of the menu camera, x only, in screen pixels.
    float pixelsPerWorldUnit() const {
        auto* cam = GameObject::Find("Main Camera")->GetComponent<Camera>();
        return float(Screen::height) / (2 * cam->orthographicSize);
    }
};

// ---- the transition table
enum Event { Home0, Home1, Home2, Home3, Back, Escape, NextPlayable, NextDownloadable, NextLocked, kEvents };
const char* const eventName[kEvents] = {"button0", "button1",       "button2",           "button3",    "Back",
                                        "Escape",  "Next playable", "Next downloadable", "Next locked"};

// What an event leads to: a screen; `same` the screen it was pressed on; `quit` the quit question
// over the home screen; `drive` + n the loading screen and the scene "Route" + n.
constexpr int same = -1, quit = -2, drive = 100;

struct Row {
    int screen;
    int gameType; // career 1 or quick mode 2: Next on the debriefing follows it
    int to[kEvents];
};

// clang-format off
// Career selection: tier 1, scenario 1 (route 1); quick mode: train 1 on route 2.
const Row table[] = {
    //            button0..3                Back  Escape  Next: playable  downloadable  locked
    {0, 1, {   1,    3,    5,    6,         same, quit,   same,           same,         same}},
    {1, 1, {same, same, same, same,         0,    0,      same,           same,         same}},
    {2, 1, {same, same, same, same,         1,    1,      drive + 1,      5,            same}},
    {3, 2, {same, same, same, same,         0,    0,      4,              5,            same}},
    {4, 2, {same, same, same, same,         3,    3,      drive + 2,      5,            same}},
    {5, 1, {same, same, same, same,         0,    0,      same,           same,         same}},
    {6, 1, {same, same, same, same,         0,    0,      same,           same,         same}},
    {7, 1, {same, same, same, same,         same, same,   1,              1,            1   }},
    {7, 2, {same, same, same, same,         same, same,   4,              4,            4   }},
    {8, 1, {same, same, same, same,         same, same,   same,           same,         same}},
    {9, 1, {same, same, same, same,         same, same,   same,           same,         same}},
};
// clang-format on

TEST_F(MenuNavigationTest, EveryScreenAnswersEveryEventAsTheTableSays) {
    for (const Row& row : table)
        for (int e = 0; e < kEvents; ++e) {
            SCOPED_TRACE(testing::Message() << "screen " << row.screen << " (game type " << row.gameType
                                            << "), " << eventName[e]);
            prefs::tierUnlocked.setInt(3); // every tier open: the screens offer what the table presses
            openMenu();
            MenuScript::gameType = row.gameType;
            LevelManagement::tier = 0;
            LevelManagement::scenario = 0;
            prefs::routeQR.setInt(2); // the conditions screen opens on the stored route
            quick::loadQuickSelection();
            MenuScript::routeCount = 2;
            menu->menuStateCheck(row.screen);
            MenuScript::gameType = row.gameType; // the screen's entry may have set it
            world->step();
            ASSERT_EQ(MenuScript::menuState, row.screen);

            switch (e) {
            case Home0:
            case Home1:
            case Home2:
            case Home3:
                // Elsewhere than at home the buttons are not on screen: pressing is not possible.
                EXPECT_EQ(world->click("button" + std::to_string(e)), row.screen == 0);
                break;
            case Back:
                world->click("backButton");
                break;
            case Escape:
                world->pressKey(KeyCode::Escape);
                break;
            default:
                MenuScript::dependency = e == NextPlayable       ? Dependency::playable
                                         : e == NextDownloadable ? Dependency::downloadable
                                                                 : Dependency::locked;
                // The debriefing offers Continue once its count-up and meter are over.
                if (row.screen == 7) {
                    ASSERT_TRUE(
                        world->stepUntil([] { return GameObject::Find("continueButton") != nullptr; }, 900));
                }
                world->click(row.screen == 7 ? "continueButton" : "nextButton");
                break;
            }
            world->step();

            const int want = row.to[e] == same ? row.screen : row.to[e];
            if (want >= drive) {
                EXPECT_EQ(MenuScript::menuState, 9);
                EXPECT_EQ(MenuScript::loadedScene, want - drive);
                EXPECT_EQ(SceneManager::activeSceneName(), "Route" + std::to_string(want - drive));
                continue;
            }
            EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
            EXPECT_EQ(quitAsked(), want == quit);
            EXPECT_FALSE(Application::quitRequested);
            const int screen = want == quit ? 0 : want;
            EXPECT_EQ(MenuScript::menuState, screen);
            // Exactly that screen is shown.
            for (int i = 0; i < 10; ++i)
                if (GameObject::Find("MenuState" + std::to_string(i))) {
                    EXPECT_EQ(i, screen) << "MenuState" << i << " shown";
                }
        }
}

// ---- the Back key
TEST_F(MenuNavigationTest, EscapeHeldForManyFramesGoesBackOneScreenOnly) {
    menu->menuStateCheck(4);
    Input::keyDown(KeyCode::Escape);
    world->step(45);
    Input::keyUp(KeyCode::Escape);
    world->step();
    EXPECT_EQ(MenuScript::menuState, 3);
    EXPECT_FALSE(quitAsked());
    // Held on the train screen, it reaches home and stops there: it does not go on to quit.
    Input::keyDown(KeyCode::Escape);
    world->step(45);
    Input::keyUp(KeyCode::Escape);
    world->step();
    EXPECT_EQ(MenuScript::menuState, 0);
    EXPECT_FALSE(quitAsked());
    EXPECT_FALSE(Application::quitRequested);
}

TEST_F(MenuNavigationTest, EscapeAtHomeAsksBeforeQuitting) {
    struct Case {
        const char* name;
        void (*answer)(HeadlessWorld&);
        bool quits;
    };
    const Case cases[] = {
        {"Escape again", [](HeadlessWorld& w) { w.pressKey(KeyCode::Escape); }, false},
        {"No", [](HeadlessWorld& w) { ASSERT_TRUE(w.click("quitNo")); }, false},
        {"Enter (No is marked)", [](HeadlessWorld& w) { w.pressKey(KeyCode::Return); }, false},
        {"Yes", [](HeadlessWorld& w) { ASSERT_TRUE(w.click("quitYes")); }, true},
        {"Enter on Yes",
         [](HeadlessWorld& w) {
             w.pressKey(KeyCode::Right);
             w.pressKey(KeyCode::Return);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::quitRequested = false;
        openMenu();
        world->pressKey(KeyCode::Escape);
        ASSERT_TRUE(quitAsked());
        EXPECT_FALSE(Application::quitRequested);
        // The question covers the home screen: its buttons cannot be reached behind it.
        EXPECT_FALSE(world->click("button0"));
        EXPECT_EQ(MenuScript::menuState, 0);
        c.answer(*world);
        EXPECT_EQ(Application::quitRequested, c.quits);
        EXPECT_EQ(quitAsked(), c.quits);
        EXPECT_EQ(MenuScript::menuState, 0);
    }
    Application::quitRequested = false;
}

// ---- swipes on the scenario and train screens
TEST_F(MenuNavigationTest, ASwipeTakesMoreThanTwoWorldUnitsAndFiresOncePerTouch) {
    struct Case {
        int screen;
        float units; // signed: to the left is negative, the next page
        bool releasedEarly;
        int swipe; // +1 swipeP, -1 swipeN, 0 none
    };
    const Case cases[] = {
        {2, -1.9f, false, 0},
        {2, -2.1f, false, 1},
        {2, 1.9f, false, 0},
        {2, 2.1f, false, -1},
        {3, -2.1f, false, 1},
        {3, 2.1f, false, -1},
        {3, -1.9f, false, 0},
        // let go before the drag went past 2 units: the release frame counts for nothing
        {2, -2.5f, true, 0},
        {3, 2.5f, true, 0},
        // other screens have no swipes
        {0, -3.0f, false, 0},
        {1, 3.0f, false, 0},
        {4, -3.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", " << c.units << " units"
                                        << (c.releasedEarly ? ", released early" : ""));
        openMenu();
        menu->menuStateCheck(c.screen);
        world->step();
        menu->lastSwipe = 0;
        // Between the bars, clear of any button.
        const Vector2 from(640, 560);
        const float px = pixelsPerWorldUnit();
        world->pointerDown(from);
        world->step();
        if (c.releasedEarly) {
            world->pointerMove(from + Vector2(c.units * 0.6f * px, 0));
            world->step();
            world->pointerMove(from + Vector2(c.units * px, 0));
            world->pointerUp(from + Vector2(c.units * px, 0));
            world->step();
        } else {
            for (int i = 1; i <= 4; ++i) {
                world->pointerMove(from + Vector2(c.units * px * float(i) / 4, 0));
                world->step();
            }
        }
        EXPECT_EQ(menu->lastSwipe, c.swipe);
        if (c.swipe != 0) {
            // Dragging on, the same touch swipes no more.
            menu->lastSwipe = 0;
            world->pointerMove(from + Vector2(c.units * 3 * px, 0));
            world->step();
            EXPECT_EQ(menu->lastSwipe, 0);
        }
        if (!c.releasedEarly) {
            world->pointerUp(from + Vector2(c.units * 3 * px, 0));
            world->step();
        }
        EXPECT_EQ(MenuScript::menuState, c.screen);
    }
}

// ---- the content store
TEST_F(MenuNavigationTest, NextOnMissingContentOpensTheStoreTabThatSellsItAndBackReturns) {
    struct Case {
        int screen;
        int tier, train, route; // the selection the screen shows
        int tab;
    };
    const Case cases[] = {
        {2, 0, 1, 1, 0},  {2, 1, 1, 1, 1}, {2, 2, 1, 1, 2}, {3, 0, 1, 1, 0},  {3, 0, 3, 1, 1},
        {3, 0, 6, 1, 1},  {3, 0, 7, 1, 2}, {3, 0, 9, 1, 2}, {3, 0, 10, 1, 3}, {3, 0, 11, 1, 3},
        {3, 0, 12, 1, 0}, {4, 0, 1, 1, 0}, {4, 0, 1, 2, 1}, {4, 0, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", tier " << c.tier << ", train "
                                        << c.train << ", route " << c.route);
        // Every tier open, so the screen offers Next for the selection it opens on; the content
        // is then taken to be missing.
        prefs::tierUnlocked.setInt(3);
        prefs::trainQR.setInt(c.train);
        prefs::routeQR.setInt(c.route);
        openMenu();
        LevelManagement::tier = c.tier;
        MenuScript::trainCount = c.train;
        MenuScript::routeCount = c.route;
        menu->menuStateCheck(c.screen);
        MenuScript::dependency = Dependency::downloadable;
        prefs::pressedStorePage.setInt((c.tab + 1) % 4);
        ASSERT_TRUE(world->click("nextButton"));
        EXPECT_EQ(MenuScript::menuState, 5);
        EXPECT_TRUE(menu->autoDownload);
        EXPECT_EQ(prefs::pressedStorePage.getInt(), c.tab);
        EXPECT_EQ(MenuScript::previousState, c.screen);
        ASSERT_TRUE(world->click("backButton"));
        EXPECT_EQ(MenuScript::menuState, c.screen);
    }
    // From the home button the store opens without downloading, and Back goes home.
    openMenu();
    menu->autoDownload = true;
    ASSERT_TRUE(world->click("button2"));
    EXPECT_EQ(MenuScript::menuState, 5);
    EXPECT_FALSE(menu->autoDownload);
    ASSERT_TRUE(world->click("backButton"));
    EXPECT_EQ(MenuScript::menuState, 0);
}

// Options action 12 asks for a screen 10, which there is not: the menu stays on the options.
TEST_F(MenuNavigationTest, AScreenOutsideTheTenIsNotShown) {
    menu->menuStateCheck(6);
    menu->menuStateCheck(10);
    menu->menuStateCheck(-1);
    EXPECT_EQ(MenuScript::menuState, 6);
    EXPECT_TRUE(GameObject::Find("backButton"));
}

// Back with an options page open returns to the options' main page.
TEST_F(MenuNavigationTest, BackFromAnOptionsPageReturnsToTheOptions) {
    menu->menuStateCheck(6);
    menu->optionState = 3;
    ASSERT_TRUE(world->click("backButton"));
    EXPECT_EQ(MenuScript::menuState, 6);
    EXPECT_EQ(menu->optionState, 0);
    ASSERT_TRUE(world->click("backButton"));
    EXPECT_EQ(MenuScript::menuState, 0);
}

// ---- the home screen
TEST_F(MenuNavigationTest, HomeButtonsLightWhilePressedAndReportTheChoice) {
    const char* screens[] = {"Career Mode", "Quick Mode", "Store", "Setting"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        openMenu();
        AnalyticsService::events.clear();
        GameObject* b = GameObject::Find("button" + std::to_string(i));
        ASSERT_NE(b, nullptr);
        auto* im = b->GetComponent<Image>();
        Vector2 at;
        ASSERT_TRUE(HeadlessWorld::widgetCenter(*b, at));
        world->pointerDown(at);
        world->step();
        EXPECT_EQ(im->color, menu->menuSel);
        world->pointerUp(at);
        world->step();
        EXPECT_EQ(im->color, menu->menuUnsel);
        ASSERT_EQ(AnalyticsService::events.size(), 1u);
        EXPECT_EQ(AnalyticsService::events[0].type, "Menu_Selection");
        EXPECT_EQ(AnalyticsService::events[0].heading, "Screen");
        EXPECT_EQ(AnalyticsService::events[0].value, screens[i]);
    }
}

// ---- the top bar
TEST_F(MenuNavigationTest, TheTopBarShowsTheStoredProgress) {
    struct Case {
        int level, total, tier, drives;
        float fill;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0.01f},      // level 0 needs nothing: a sliver of the bar
        {1, 200, 2, 7, 0.5f},     // 200 of 400
        {11, 499, 3, 12, 0.998f}, // 499 of 500
        {5, 900, 1, 0, 1.0f},     // carried past the requirement: full, not past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.total << " XP");
        prefs::careerLevel.setInt(c.level);
        prefs::previousTotal.setInt(c.total);
        prefs::tierUnlocked.setInt(c.tier);
        prefs::playMeterValue.setInt(c.drives);
        openMenu();
        auto text = [](const char* n) { return GameObject::Find(n)->GetComponent<Text>()->text; };
        EXPECT_EQ(text("TierUnValue"), std::to_string(c.tier));
        EXPECT_EQ(text("SimCompletedValue"), std::to_string(c.drives));
        EXPECT_EQ(text("CareerXPValue"), std::to_string(c.level));
        auto* fill = GameObject::Find("LevelProgressInner")->GetComponent<Image>();
        EXPECT_TRUE(fill->filled);
        EXPECT_NEAR(fill->fillAmount, c.fill, 0.001f);
    }
    // The debriefing, the penalty details and the loading screen have the screen to themselves.
    for (int s : {7, 8, 9}) {
        menu->menuStateCheck(s);
        EXPECT_FALSE(GameObject::Find("TopBar")) << s;
    }
}

// ---- start-up
// The service wrappers and the on-screen log are made on the first visit and kept, one each,
// across drives and menu visits.
TEST_F(MenuNavigationTest, TheLongLivedObjectsAreMadeOnceAndOutliveTheMenu) {
    auto count = [](const char* name) {
        int n = 0;
        SceneManager::forEachRoot([&](GameObject& root) { n += root.name == name ? 1 : 0; });
        return n;
    };
    const char* kept[] = {"PluginManager", "AnalyticsService", "CanvasLog"};
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        for (const char* k : kept)
            EXPECT_EQ(count(k), 1) << k;
        menu->menuStateCheck(4);
        MenuScript::routeCount = 1;
        MenuScript::dependency = Dependency::playable;
        ASSERT_TRUE(world->click("nextButton"));
        ASSERT_EQ(SceneManager::activeSceneName(), "Route1");
        for (const char* k : kept)
            EXPECT_EQ(count(k), 1) << k << " in the drive";
        openMenu();
    }
    // Each menu start reports how the device is connected.
    int connectivity = 0;
    for (const AnalyticsService::Event& e : AnalyticsService::events)
        connectivity += e.type == "Connectivity" && e.heading == "Menu" ? 1 : 0;
    EXPECT_EQ(connectivity, 4);
}

// ---- launching
TEST_F(MenuNavigationTest, TheLoadingScreenShowsTheDriveAboutToStart) {
    struct Case {
        int screen;
        int tier, scenario;                              // career
        int route, train, from, to, weather, time, roam; // quick mode
        const char *fromText, *toText, *stops, *clock;
        const char *trainPicture, *weatherPicture;
        int scene;
    };
    // clang-format off
    const Case cases[] = {
        // tier 1, scenario 2 runs backwards from station 2 to 1: named as the drive meets them
        {2, 0, 1,  0, 0, 0, 0, 0, 0, 0, "Calatayud", "Madrid Atocha", "1", "18:00", "menuTrain2", "menuWeather2", 1},
        {2, 2, 12, 0, 0, 0, 0, 0, 0, 0, "Milano Centrale", "Lyon St Exupéry", "4", "09:00", "menuTrain9", "menuWeather5", 3},
        {4, 0, 0,  2, 5, 1, 4, 3, 2, 0, "Munich", "Mammendorf", "3", "12:00", "menuTrain5", "menuWeather3", 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " to " << c.toText);
        openMenu();
        menu->menuStateCheck(c.screen);
        LevelManagement::tier = c.tier;
        LevelManagement::scenario = c.scenario;
        MenuScript::routeCount = c.route;
        MenuScript::trainCount = c.train;
        MenuScript::fromCount = c.from;
        MenuScript::toCount = c.to;
        MenuScript::weatherCount = c.weather;
        MenuScript::timeCount = c.time;
        MenuScript::roamCount = c.roam;
        if (c.screen == 4) {
            prefs::routeQR.setInt(c.route);
            prefs::fromQR.setInt(c.from);
            prefs::toQR.setInt(c.to);
            prefs::timeQR.setInt(c.time);
            prefs::weatherQR.setInt(c.weather);
            prefs::trainQR.setInt(c.train);
        }
        MenuScript::dependency = Dependency::playable;
        // Pressed as the button does, and looked at before the frame's end loads the drive.
        ASSERT_TRUE(UIBindings::invoke("MenuScript.nextButton", {}));
        EXPECT_EQ(MenuScript::menuState, 9);
        ASSERT_TRUE(GameObject::Find("MenuState9"));
        auto text = [](const char* n) { return GameObject::Find(n)->GetComponent<Text>()->text; };
        EXPECT_EQ(text("LfromValue"), c.fromText);
        EXPECT_EQ(text("LtoValue"), c.toText);
        EXPECT_EQ(text("LstationValue"), c.stops);
        EXPECT_EQ(text("LtimeValue"), c.clock);
        auto sprite = [](const char* n) {
            auto* im = GameObject::Find(n)->GetComponent<Image>();
            return im->sprite ? im->sprite->name : std::string("(none)");
        };
        // The pictures are painted by the pictures' own change; until then the image keeps its colour.
        if (Resources::Has(c.trainPicture)) {
            EXPECT_EQ(sprite("LtrainImage"), c.trainPicture);
        }
        if (Resources::Has(c.weatherPicture)) {
            EXPECT_EQ(sprite("LweatherImage"), c.weatherPicture);
        }
        world->step();
        EXPECT_EQ(SceneManager::activeSceneName(), "Route" + std::to_string(c.scene));
        EXPECT_EQ(MenuScript::loadedScene, c.scene);
    }
}

} // namespace
