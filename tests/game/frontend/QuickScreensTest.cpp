// Quick mode's screens driven through the real menu scene: the train strip's pages and slide,
// the route cards and their locks, and the minus/plus pickers pressed as a player presses them.
#include "authoring/ui/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Widgets.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmora::gametest {
namespace {

using namespace velmora::game;
using M = MenuScript;

// Accepts null, so the result of object() can be passed on unchecked. It goes by name alone and
// therefore finds inactive objects too.
GameObject* findBelow(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (const auto& c : root->children())
        if (GameObject* f = findBelow(c.get(), name)) return f;
    return nullptr;
}

GameObject* object(const std::string& name) {
    for (const auto& r : SceneManager::activeScene().rootObjects())
        if (GameObject* f = findBelow(r.get(), name)) return f;
    return nullptr;
}

std::string text(const std::string& name) {
    GameObject* g = object(name);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

// Channels of -1 lie outside the normal colour range, so a missing Image cannot pass for a real
// colour.
Color colorOf(const std::string& name) {
    GameObject* g = object(name);
    Image* im = g ? g->GetComponent<Image>() : nullptr;
    return im ? im->color : Color(-1, -1, -1, -1);
}

bool shown(const std::string& name) {
    GameObject* g = object(name);
    return g && g->activeInHierarchy();
}

// Needs the menu scene loaded, as the strip is looked up without a null check.
float stripX() {
    return object("trainButtonParent")->transform.localPosition().x;
}

// SetUp prepares the store but builds no world. A test writes its keys first and then calls one of
// the open methods, because the menu takes its selection from the store when it opens.
class QuickScreensTest : public PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    MenuScript* menu = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        LevelManagement::firstRunStep();
    }
    void TearDown() override {
        // The world goes before the base class tears down the store set-up it was running on.
        world.reset();
        PrefsTest::TearDown();
    }

    void openMenu() {
        world = std::make_unique<HeadlessWorld>();
        installUISystem();
        authoring::registerMainMenuScene();
        world->loadScene("MainMenu");
        world->step(2);
        menu = GameObject::FindObjectOfType<MenuScript>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(M::menuState, 0);
    }
    // Takes the player's way, home screen and then button1, so state 3 is reached with whatever
    // train the store names.
    void openTrains() {
        openMenu();
        ASSERT_TRUE(world->click("button1"));
        world->step();
        ASSERT_EQ(M::menuState, 3);
    }
    // Home, quick mode, Next on a playable train.
    void openConditions() {
        // Needs a stored train that is unlocked; with a locked one, Next leaves the menu in state
        // 3 and the last check here fails.
        openTrains();
        ASSERT_TRUE(world->click("nextButton"));
        world->step();
        ASSERT_EQ(M::menuState, 4);
    }
    // Click plus one frame, so the checks after it see the updated screen. A failed click ends
    // this helper and not the test.
    void press(const std::string& widget) {
        ASSERT_TRUE(world->click(widget)) << widget;
        world->step();
    }
};

TEST_F(QuickScreensTest, TheNextPageArrowSelectsTheFirstTrainOfThePageAndSlidesForOneSecond) {
    // Opens all three tiers, so that no lock plays a part in the paging.
    prefs::tierUnlocked.setInt(3);
    openTrains();
    EXPECT_EQ(M::trainCount, 1);
    // The letters mislead: trainN goes to the page before and trainP to the page after, so the
    // first page hides trainN.
    EXPECT_FALSE(shown("trainN")) << "no page before the first";
    EXPECT_TRUE(shown("trainP"));
    EXPECT_EQ(stripX(), 0.0f);
    EXPECT_EQ(text("trainTierValue"), "Tier 1");

    press("trainP");
    // Page 2 starts with train 3, and turning the page selects and stores that train at once,
    // without waiting for the slide.
    EXPECT_EQ(M::trainPage, 2);
    EXPECT_EQ(M::trainCount, 3);
    EXPECT_EQ(prefs::trainQR.getInt(), 3);
    EXPECT_EQ(text("trainTierValue"), "Tier 2");
    EXPECT_EQ(text("previewName"), "TRAIN 3");
    // Exactly one of the twelve buttons may be lit, which also shows that train 1 lost its colour.
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(colorOf("trainButton" + std::to_string(t)), t == 3 ? menu->menuSel : menu->menuUnselGrey)
            << t;
    EXPECT_TRUE(menu->QRflag);
    // One frame into the slide the strip lies strictly between its two resting places, 0 and minus
    // one page width.
    EXPECT_LT(stripX(), 0.0f);
    EXPECT_GT(stripX(), -M::trainPageWidth);

    // The frame already stepped plus 0.85 seconds stays under the one second of the slide; the
    // further 0.25 below takes it past the end.
    world->advanceSeconds(0.85);
    EXPECT_TRUE(menu->QRflag) << "the slide takes a second";
    EXPECT_GT(stripX(), -M::trainPageWidth);
    world->advanceSeconds(0.25);
    EXPECT_FALSE(menu->QRflag);
    // Compared without tolerance, so the end position has to be assigned and not left as a sum of
    // frame steps.
    EXPECT_EQ(stripX(), -M::trainPageWidth) << "set exactly at the end";
}

TEST_F(QuickScreensTest, APageChangeDuringTheSlideIsIgnored) {
    prefs::tierUnlocked.setInt(3);
    openTrains();
    press("trainP");
    // Five frames in, the slide is still running, so the second press must change neither page nor
    // train.
    world->step(5);
    press("trainP");
    EXPECT_EQ(M::trainPage, 2);
    EXPECT_EQ(M::trainCount, 3);
    // A swipe across the strip counts as the arrow does.
    world->drag({900, 500}, {500, 500}, 6);
    world->step();
    EXPECT_EQ(M::trainPage, 2);
    // Lets the slide run out; from here on the same swipe is accepted.
    world->advanceSeconds(1.2);
    EXPECT_EQ(stripX(), -M::trainPageWidth);

    world->drag({900, 500}, {500, 500}, 6);
    world->step();
    EXPECT_EQ(M::trainPage, 3);
    EXPECT_EQ(M::trainCount, 7);
    world->advanceSeconds(1.2);
    // The strip rests at minus (page - 1) page widths, so page 3 lies at minus two.
    EXPECT_EQ(stripX(), -2 * M::trainPageWidth);
    // The opposite swipe goes back a page. It selects the first train of page 2, which is 3, and
    // not the nearest one, 6.
    world->drag({500, 500}, {900, 500}, 6);
    world->step();
    world->advanceSeconds(1.2);
    EXPECT_EQ(M::trainPage, 2);
    EXPECT_EQ(M::trainCount, 3);
    EXPECT_EQ(stripX(), -M::trainPageWidth);
}

TEST_F(QuickScreensTest, ALockedTrainOffersNoNext) {
    openTrains();
    press("trainP"); // trains 3-6 open with tier 2
    // The slide has to be over before trainN is pressed further down, as a page change during it
    // is ignored.
    world->advanceSeconds(1.2);
    EXPECT_EQ(M::dependency, Dependency::locked);
    EXPECT_EQ(text("bottomBarText"), "PLAY THIS TRAIN BY UNLOCKING TIER 2 IN CAREER MODE");
    EXPECT_EQ(text("nextLabel"), "LOCKED");
    EXPECT_TRUE(shown("previewLock"));
    // Several train buttons have a child called "lock", so the search starts at the button itself;
    // a search of the whole scene would return the first one. activeSelf reads the lock's own
    // flag, whatever its parents do.
    EXPECT_TRUE(findBelow(object("trainButton4"), "lock")->activeSelf());
    // The locked button still takes the press; what must not happen is the move to state 4.
    EXPECT_TRUE(world->click("nextButton"));
    world->step();
    EXPECT_EQ(M::menuState, 3);
    press("trainN");
    world->advanceSeconds(1.2);
    EXPECT_EQ(M::trainCount, 1);
    EXPECT_EQ(text("nextLabel"), "Select");
    EXPECT_FALSE(shown("previewLock"));
    EXPECT_FALSE(findBelow(object("trainButton2"), "lock")->activeSelf());
}

// Each row: the stored set-up, one button pressed, what the selection, the store and the
// screen then hold.
TEST_F(QuickScreensTest, PickersThroughTheirButtons) {
    // One round of the table: store fills the keys before the menu opens, value reads the
    // selection after the press, and expected must match both that selection and the stored key.
    struct Case {
        const char* what;
        std::function<void()> store;
        const char* button;
        std::function<int()> value;
        int expected;
        const PrefKey* key;
        const char* widget;
        const char* shows;
    };
    auto stations = [](int from, int to) {
        // Captures copies, since from and to are gone by the time the returned function runs.
        return [=] {
            prefs::fromQR.setInt(from);
            prefs::toQR.setInt(to);
        };
    };
    // Holds the key by reference, which works because the prefs keys outlive the table; the value
    // is copied.
    auto set = [](const PrefKey& k, int v) { return [&k, v] { k.setInt(v); }; };
    auto from = [] { return M::fromCount; };
    auto to = [] { return M::toCount; };
    auto cars = [] { return M::carCount; };
    auto weather = [] { return M::weatherCount; };
    auto time = [] { return M::timeCount; };
    // First and last station may never be equal, so a step jumps over the other one: from 3 with
    // the last at 2, minus gives 1. If there is nothing beyond it, the picker stays: from 2 with
    // the last at 1, minus leaves 2. At the ends, pickers stop and do not wrap round.
    const Case cases[] = {
        {"first station onto the last one, no room past it", stations(2, 1), "fromMinus", from, 2,
         &prefs::fromQR, "fromValue", "Calatayud"},
        {"first station skips the last one", stations(3, 2), "fromMinus", from, 1, &prefs::fromQR,
         "fromValue", "Madrid Atocha"},
        {"first station plus onto the last at the end", stations(5, 6), "fromPlus", from, 5, &prefs::fromQR,
         "fromValue", "Camp de Tarragona"},
        {"last station skips the first one", stations(3, 4), "toMinus", to, 2, &prefs::toQR, "toValue",
         "Calatayud"},
        {"last station at the end of the line", stations(1, 6), "toPlus", to, 6, &prefs::toQR, "toValue",
         "Barcelona Sants"},
        {"cars at 1", set(prefs::carQR, 1), "carMinus", cars, 1, &prefs::carQR, "carValue", "1"},
        {"cars at 5", set(prefs::carQR, 5), "carPlus", cars, 5, &prefs::carQR, "carValue", "5"},
        {"cars up", set(prefs::carQR, 4), "carPlus", cars, 5, &prefs::carQR, "carValue", "5"},
        {"weather at 1", set(prefs::weatherQR, 1), "weatherMinus", weather, 1, &prefs::weatherQR,
         "weatherValue", "Clear"},
        {"weather at 5", set(prefs::weatherQR, 5), "weatherPlus", weather, 5, &prefs::weatherQR,
         "weatherValue", "Thunderstorm"},
        {"weather down", set(prefs::weatherQR, 4), "weatherMinus", weather, 3, &prefs::weatherQR,
         "weatherValue", "Fog"},
        {"time at 1", set(prefs::timeQR, 1), "timeMinus", time, 1, &prefs::timeQR, "timeValue", "Morning"},
        {"time at 5", set(prefs::timeQR, 5), "timePlus", time, 5, &prefs::timeQR, "timeValue", "Night"},
        {"time up", set(prefs::timeQR, 3), "timePlus", time, 4, &prefs::timeQR, "timeValue", "Evening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        // Comes after the store call, so that the menu opens on the row's values.
        openConditions();
        press(c.button);
        EXPECT_EQ(c.value(), c.expected);
        EXPECT_EQ(c.key->getInt(), c.expected);
        EXPECT_EQ(text(c.widget), c.shows);
        // openMenu builds its new world before the assignment frees the old one, so the old one is
        // dropped here to keep just one alive.
        world.reset();
    }
}

TEST_F(QuickScreensTest, TheWeatherPickerShowsItsPicture) {
    openConditions();
    press("weatherPlus");
    Image* im = object("weatherImage")->GetComponent<Image>();
    // Both outcomes pass: the picture for weather 2 if a sprite is set, otherwise the plain card
    // colour.
    if (im->sprite)
        EXPECT_EQ(im->sprite->name, "menuWeather2");
    else
        EXPECT_EQ(im->color, Color::bytes(38, 50, 70)) << "a card colour until the pictures are there";
}

TEST_F(QuickScreensTest, FreeRoamTurnsItsLightGreenAndBack) {
    openConditions();
    EXPECT_EQ(colorOf("freeRoamLight"), Color::bytes(244, 5, 5, 255));
    press("freeRoamButton");
    // 1 is on and 0 is off, and selection, store, light and label have to change together on each
    // press.
    EXPECT_EQ(M::roamCount, 1);
    EXPECT_EQ(prefs::roamCount.getInt(), 1);
    EXPECT_EQ(colorOf("freeRoamLight"), Color::bytes(44, 216, 30, 255));
    EXPECT_EQ(text("freeRoamState"), "ON");
    press("freeRoamButton");
    EXPECT_EQ(M::roamCount, 0);
    EXPECT_EQ(colorOf("freeRoamLight"), Color::bytes(244, 5, 5, 255));
    EXPECT_EQ(text("freeRoamState"), "OFF");
}

TEST_F(QuickScreensTest, RouteCardsNameTheirStationsAndFollowTheTierLock) {
    prefs::fromQR.setInt(2);
    prefs::toQR.setInt(5);
    openConditions();
    EXPECT_EQ(M::routeCount, 1);
    EXPECT_EQ(colorOf("tier1"), menu->menuSel);
    EXPECT_EQ(text("fromValue"), "Calatayud");
    EXPECT_EQ(text("nextLabel"), "Play");
    // The lock on the second card shows while route 1 is selected, so it follows the unlocked tier
    // and not the selection.
    EXPECT_TRUE(shown("QRrouteLock2"));

    press("tier2");
    EXPECT_EQ(M::routeCount, 2);
    // A locked route can still be selected and is stored; the lock only holds back Next.
    EXPECT_EQ(prefs::routeQR.getInt(), 2);
    EXPECT_EQ(colorOf("tier2"), menu->menuSel);
    EXPECT_EQ(colorOf("tier1"), menu->menuUnsel);
    EXPECT_EQ(text("fromValue"), "Gröbenzell");
    EXPECT_EQ(text("toValue"), "Merring");
    EXPECT_EQ(M::dependency, Dependency::locked);
    EXPECT_EQ(text("bottomBarText"), "PLAY THIS ROUTE BY UNLOCKING TIER 2 IN CAREER MODE");
    EXPECT_EQ(text("nextLabel"), "LOCKED");
    EXPECT_TRUE(world->click("nextButton"));
    // Two frames give a wrongly started route load the chance to show in the scene name.
    world->step(2);
    EXPECT_EQ(M::menuState, 4);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");

    press("tier3");
    EXPECT_EQ(text("fromValue"), "Turin");
    EXPECT_EQ(text("bottomBarText"), "PLAY THIS ROUTE BY UNLOCKING TIER 3 IN CAREER MODE");
    press("tier1");
    // Going back to an open route must clear the message the locked one left in the bar.
    EXPECT_EQ(text("bottomBarText"), "");
    EXPECT_EQ(text("nextLabel"), "Play");
}

TEST_F(QuickScreensTest, TheStoredSetUpIsShownAgainOnTheNextVisit) {
    // Without tier 3, train 8 would be locked and the press on Next below would not reach state 4.
    prefs::tierUnlocked.setInt(3);
    prefs::trainQR.setInt(8);
    prefs::routeQR.setInt(3);
    prefs::carQR.setInt(5);
    prefs::weatherQR.setInt(4);
    prefs::timeQR.setInt(2);
    prefs::roamCount.setInt(1);
    prefs::fromQR.setInt(6);
    prefs::toQR.setInt(3);
    openTrains();
    EXPECT_EQ(M::trainCount, 8);
    // Page 3 begins at train 7, so train 8 belongs to it. No slide is waited for: the strip must
    // already be in place.
    EXPECT_EQ(M::trainPage, 3);
    EXPECT_EQ(stripX(), -2 * M::trainPageWidth) << "the strip opens on the stored train's page";
    EXPECT_EQ(text("trainTierValue"), "Tier 3");
    EXPECT_EQ(colorOf("trainButton8"), menu->menuSel);
    press("nextButton");
    EXPECT_EQ(M::menuState, 4);
    EXPECT_EQ(colorOf("tier3"), menu->menuSel);
    EXPECT_EQ(text("carValue"), "5");
    EXPECT_EQ(text("weatherValue"), "Rain");
    EXPECT_EQ(text("timeValue"), "Noon");
    // Station 6 as the first and 3 as the last: a trip against the numbering is kept as stored and
    // not swapped.
    EXPECT_EQ(text("fromValue"), "Paris-Gare de Lyon");
    EXPECT_EQ(text("toValue"), "Modane");
    EXPECT_EQ(colorOf("freeRoamLight"), Color::bytes(44, 216, 30, 255));
}

// Every station of every route fits the station pickers, every weather and time theirs.
TEST_F(QuickScreensTest, EveryPickerValueFitsItsBox) {
    openConditions();
    // Writes each text straight into the picker's widget and compares the size it wants with the
    // size of its box, allowing half a unit for rounding. The ASSERT leaves only this lambda, so
    // the remaining values are still tried.
    auto fits = [](const char* name, const std::string& value) {
        GameObject* g = object(name);
        ASSERT_NE(g, nullptr);
        Text* t = g->GetComponent<Text>();
        t->text = value;
        const Vector2 want = t->preferredSize();
        const Vector2 have = g->GetComponent<RectTransform>()->size();
        EXPECT_LE(want.x, have.x + 0.5f) << name << " " << value;
        EXPECT_LE(want.y, have.y + 0.5f) << name << " " << value;
    };
    // Three routes of six stations, counted from 1, and each name is tried in both pickers because
    // either can show it.
    for (int r = 1; r <= 3; ++r)
        for (int s = 1; s <= 6; ++s) {
            fits("fromValue", std::string(M::stationName[r][0][s]));
            fits("toValue", std::string(M::stationName[r][0][s]));
        }
    for (int n = 1; n <= 5; ++n) {
        fits("weatherValue", std::string(M::weatherName[n]));
        fits("timeValue", std::string(M::timeName[n]));
    }
    fits("carValue", "5");
}

} // namespace
} // namespace velmora::gametest
