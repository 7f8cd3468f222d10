// The career screens driven through the real menu scene: tier cards, the scenario list built
// from the stored progress, the scenario panel, the tier lock and tier swipes.
#include "authoring/ui/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Widgets.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/services/AnalyticsService.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::gametest {
namespace {

using namespace velmora::game;
using L = LevelManagement;

// Depth-first search that tests root itself before its children, so the first match in child order
// wins. A null root gives null, which lets a caller pass the result of object() straight in and
// check only the final pointer.
GameObject* findBelow(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (const auto& c : root->children())
        if (GameObject* f = findBelow(c.get(), name)) return f;
    return nullptr;
}

// Active or not: hidden panels are looked at too. "a/b" is b below a.
GameObject* object(const std::string& name) {
    // Only the first slash splits the name: for "scenarioButton3/scenarioName" the head is looked
    // up across the whole scene and the rest goes to Transform::Find on that object. The head must
    // therefore be unique enough for the first match to be the right one, while the tail may
    // repeat under other parents.
    if (const size_t slash = name.find('/'); slash != std::string::npos) {
        GameObject* root = object(name.substr(0, slash));
        Transform* t = root ? root->transform.Find(name.substr(slash + 1)) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    for (const auto& r : SceneManager::activeScene().rootObjects())
        if (GameObject* f = findBelow(r.get(), name)) return f;
    return nullptr;
}

// A missing object or Text gives a marker holding the looked-up name, so a failed comparison says
// which label was absent and an absent label is not mistaken for an empty one.
std::string text(const std::string& name) {
    GameObject* g = object(name);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

// The -1 stands for a missing object. It fails the equality checks against 0 and 1, but a
// less-than check accepts it, so pair such a check with an exact one.
float scaleX(const std::string& name) {
    GameObject* g = object(name);
    return g ? g->transform.localScale().x : -1;
}

// Active in the hierarchy, so an object under an inactive parent counts as hidden. Scale plays no
// part: a list shrunk to 0 is still shown by this measure and has to be tested with scaleX. A
// missing object also gives false.
bool shown(const std::string& name) {
    GameObject* g = object(name);
    return g && g->activeInHierarchy();
}

// The negative colour for a missing object or Image matches neither kChosen nor the clear frame,
// so both comparisons fail on it.
Color frameColor(const std::string& button) {
    GameObject* g = object(button);
    Image* im = g ? g->GetComponent<Image>() : nullptr;
    return im ? im->color : Color(-1, -1, -1, -1);
}

std::string iconOf(const std::string& button) {
    GameObject* icon = findBelow(object(button), "icon");
    Image* im = icon ? icon->GetComponent<Image>() : nullptr;
    return im && im->sprite ? im->sprite->name : "";
}

// Frame colour of the selected scenario button; the unselected ones have Color(0, 0, 0, 0). Tests
// compare it exactly, so it must equal the colour the menu sets.
constexpr Color kChosen{0.31f, 0.8f, 0.31f, 1};

// Fixture whose tests first write stored progress and then open the menu, which builds its screens
// from it. SetUp seeds a first run but opens no world, leaving room for those writes in between.
class CareerScreensTest : public PrefsTest {
  protected:
    // Owns the scene and everything found in it. After a reset, pointers taken from object() and
    // the menu pointer below must not be followed.
    std::unique_ptr<HeadlessWorld> world;
    // Borrowed from the loaded scene and looked up again by each openMenu().
    MenuScript* menu = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        // The first run's progress first, so what a test writes over it stays.
        LevelManagement::firstRunStep();
    }
    // The world goes first, so the scene's objects are destroyed before the base fixture takes
    // down what it set up.
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }

    void openMenu() {
        // The new world is constructed before the assignment destroys an old one. Tests that open
        // the menu several times therefore reset world at the end of each round, so two never
        // exist together.
        world = std::make_unique<HeadlessWorld>();
        installUISystem();
        authoring::registerMainMenuScene();
        world->loadScene("MainMenu");
        world->step(2);
        // Looked up after the scene has loaded and stepped. The fatal checks below return from
        // this helper only, and they require it to return void.
        menu = GameObject::FindObjectOfType<MenuScript>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(MenuScript::menuState, 0);
    }
    // Home, career, the tier card (1-3), and the list and panel animations run out.
    void openTier(int tierCard) {
        // Walks menuState from 0 (home) to 1 (tier cards) to 2 (scenario list), with one step
        // after each click before the state is read.
        openMenu();
        ASSERT_TRUE(world->click("button0"));
        world->step();
        ASSERT_EQ(MenuScript::menuState, 1);
        ASSERT_TRUE(world->click("tierSelect" + std::to_string(tierCard)));
        world->step();
        ASSERT_EQ(MenuScript::menuState, 2);
        settle();
    }
    // One second outlasts the panel's turn of about 0.4 s, so scales are back at their resting
    // values and the scaling and swiping flags are down.
    void settle() { world->advanceSeconds(1); }
    // A drag across the screen's middle, clear of the list: negative dx is the next tier.
    void swipe(float dx) {
        // With dx = -400 the pointer goes from x = 1000 to x = 600. Only one step follows, so a
        // test can still catch the list in mid-turn; call settle() to see the outcome.
        world->drag({1000, 320}, {1000 + dx, 320}, 6);
        world->step();
    }
    // Writes the stored value only, so call it before openMenu() or openTier().
    void unlockTiers(int n) { prefs::tierUnlocked.setInt(n); }
    // A button further down is scrolled into view first, as a player would.
    bool clickScenario(int b) {
        // Needs the list on screen, so openTier() comes first. Position 1 is the top of the list
        // and 0 the bottom; each stop gets a step to lay out before the click is tried, and false
        // means the button could not be clicked at any of the three.
        auto* list = object("scenarioList")->GetComponent<ScrollRect>();
        for (float at : {1.0f, 0.5f, 0.0f}) {
            list->setVerticalNormalizedPosition(at);
            world->step();
            if (world->click("scenarioButton" + std::to_string(b))) return true;
        }
        return false;
    }
};

TEST_F(CareerScreensTest, AFreshCareerOpensTierOneOnScenarioOneWithTheFirstThreeOpen) {
    openTier(1);
    EXPECT_EQ(AnalyticsService::events.back().type, "Career_Screen");
    EXPECT_EQ(AnalyticsService::events.back().value, "Tier1");
    EXPECT_EQ(MenuScript::gameType, 1);
    for (int b = 1; b <= 15; ++b) {
        const std::string name = "scenarioButton" + std::to_string(b);
        SCOPED_TRACE(name);
        ASSERT_TRUE(shown(name));
        EXPECT_EQ(object(name)->parent()->name, "ScenarioButtonsContent");
        // Each button has a child of this name, so the path is needed: the bare name would find
        // the first button's label every time.
        EXPECT_EQ(text(name + "/scenarioName"), "Scenario " + std::to_string(b)) << "by path";
        EXPECT_EQ(iconOf(name), b <= 3 ? "menuPlayableIcon" : "menuLockedIcon");
        EXPECT_FALSE(findBelow(object(name), "completed")->activeSelf());
        EXPECT_EQ(scaleX(name), 1.0f);
        EXPECT_EQ(frameColor(name), b == 1 ? kChosen : Color(0, 0, 0, 0));
    }
    // Together with the loop above this fixes the list at exactly fifteen buttons.
    EXPECT_EQ(object("scenarioButton16"), nullptr);
    EXPECT_FALSE(shown("Sample Scenario"));
    // Stored and static indices count from 0, while button names and labels count from 1: tier 0,
    // scenario 0 is "TIER 1", "SCENARIO 1".
    EXPECT_EQ(L::tier, 0);
    EXPECT_EQ(L::scenario, 0);
    EXPECT_EQ(text("CscenarioValue"), "SCENARIO 1");
    EXPECT_EQ(text("tierValue"), "TIER 1");
    EXPECT_EQ(text("tierName"), "MADRID      ⇌       BARCELONA");
    EXPECT_EQ(text("nextLabel"), "Play");
    EXPECT_TRUE(shown("nextButton"));
    EXPECT_TRUE(shown("ms2Scrollbar"));
    EXPECT_FALSE(shown("lockMenu"));
    EXPECT_FALSE(shown("downloadMenu"));
}

TEST_F(CareerScreensTest, TheLastPressedScenarioIsSelectedAgainWithItsPanel) {
    // Index 7 is scenario 8, which a fresh career keeps locked. The stored 1 opens it, so that the
    // remembered choice in the next line can be selected.
    prefs::tierScenario.setInt(0, 7, 1);
    prefs::lastPressedScenario.setInt(0, 7);
    openTier(1);
    EXPECT_EQ(L::scenario, 7);
    EXPECT_EQ(frameColor("scenarioButton8"), kChosen);
    EXPECT_EQ(frameColor("scenarioButton1"), Color(0, 0, 0, 0));
    EXPECT_EQ(iconOf("scenarioButton8"), "menuPlayableIcon");
    // Scenario 8 of tier 1: train 2, station 2 to 5, thunderstorm at 18:00.
    EXPECT_EQ(text("CscenarioValue"), "SCENARIO 8");
    EXPECT_EQ(text("CfromValue"), "Calatayud");
    EXPECT_EQ(text("CtoValue"), "Camp de Tarragona");
    // The distance in stations, not a station number: 5 - 2 = 3.
    EXPECT_EQ(text("CstationValue"), "3");
    EXPECT_EQ(text("CtimeValue"), "18:00");
    EXPECT_EQ(text("CxpValue"), "400 XP");
    EXPECT_EQ(text("CtrainText"), "TRAIN 2");
    EXPECT_EQ(text("CweatherText"), "Thunderstorm");
    for (const char* p : {"stationPanel", "trainPanel", "weatherPanel", "timePanel"})
        EXPECT_EQ(scaleX(p), 1.0f) << p;
    EXPECT_FALSE(MenuScript::scaling);
    EXPECT_FALSE(MenuScript::swiping);
}

TEST_F(CareerScreensTest, ChoosingAScenarioTurnsThePanelOverInAboutFourTenthsOfASecond) {
    openTier(1);
    ASSERT_TRUE(world->click("scenarioButton3"));
    world->step();
    EXPECT_EQ(prefs::lastPressedScenario.getInt(0), 2);
    EXPECT_EQ(frameColor("scenarioButton3"), kChosen);
    EXPECT_EQ(frameColor("scenarioButton1"), Color(0, 0, 0, 0));
    // The panel holds the new scenario from the start and shrinks, then grows back.
    EXPECT_EQ(text("CscenarioValue"), "SCENARIO 3");
    EXPECT_TRUE(MenuScript::scaling);
    const float early = scaleX("stationPanel");
    EXPECT_LT(early, 1.0f);
    EXPECT_EQ(scaleX("timePanel"), early) << "the four panels scale together";
    // 0.15 s still falls in the shrinking half of a turn of about 0.4 s, so the scale must have
    // dropped further. The next 0.4 s carries it past the end, where it must be exactly 1.
    world->advanceSeconds(0.15);
    EXPECT_LT(scaleX("stationPanel"), early);
    world->advanceSeconds(0.4);
    EXPECT_FALSE(MenuScript::scaling);
    EXPECT_EQ(scaleX("stationPanel"), 1.0f);
}

TEST_F(CareerScreensTest, ALockedScenarioCannotBeChosen) {
    openTier(1);
    // The click itself lands and returns true; it is the menu that refuses the choice, so
    // selection, stored value and panel all stay on scenario 1.
    ASSERT_TRUE(world->click("scenarioButton5"));
    world->step();
    EXPECT_EQ(L::scenario, 0);
    EXPECT_EQ(prefs::lastPressedScenario.getInt(0), 0);
    EXPECT_EQ(frameColor("scenarioButton1"), kChosen);
    EXPECT_EQ(frameColor("scenarioButton5"), Color(0, 0, 0, 0));
    EXPECT_FALSE(MenuScript::scaling);
    EXPECT_EQ(text("CscenarioValue"), "SCENARIO 1");
}

TEST_F(CareerScreensTest, SwipesMoveOneTierAndStopAtBothEnds) {
    // One swipe from a given card: {1, -400, 2} starts on tier 1, drags left and must end on tier
    // 2. The two outward swipes must leave the tier as it was.
    struct Case {
        int startCard;
        float dx; // negative: next tier
        int tierShown;
    };
    const Case cases[] = {
        {1, +400, 1}, // before tier 1
        {1, -400, 2},
        {3, -400, 3}, // past tier 3
        {3, +400, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from tier " + std::to_string(c.startCard) + " by " + std::to_string(c.dx));
        unlockTiers(3);
        openTier(c.startCard);
        // Kept for its address alone. A tier change replaces the buttons, so this pointer may be
        // compared afterwards but not followed.
        GameObject* firstButton = object("scenarioButton1");
        swipe(c.dx);
        settle();
        EXPECT_EQ(menu->tierCount, c.tierShown);
        EXPECT_EQ(L::tier, c.tierShown - 1);
        EXPECT_EQ(text("tierValue"), "TIER " + std::to_string(c.tierShown));
        // An end of the list keeps its buttons; a tier change builds a new set.
        if (c.tierShown == c.startCard)
            EXPECT_EQ(object("scenarioButton1"), firstButton);
        else
            EXPECT_NE(object("scenarioButton1"), firstButton);
        EXPECT_EQ(scaleX("scenarioButton1"), 1.0f);
        world.reset();
    }
}

TEST_F(CareerScreensTest, ASecondSwipeWhileTheListTurnsOverWaitsForIt) {
    unlockTiers(3);
    openTier(1);
    swipe(-400);
    ASSERT_TRUE(MenuScript::swiping);
    // This swipe is dropped rather than queued: after settling the tier is 2, not 3, and a further
    // swipe is needed to reach tier 3.
    swipe(-400);
    settle();
    EXPECT_EQ(menu->tierCount, 2);
    EXPECT_EQ(text("tierValue"), "TIER 2");
    EXPECT_EQ(text("tierName"), "AUGSBURG      ⇌       MUNICH");
    EXPECT_EQ(text("CfromValue"), "Munich");
    swipe(-400);
    settle();
    EXPECT_EQ(menu->tierCount, 3);
    EXPECT_EQ(text("CfromValue"), "Milano Centrale");
}

TEST_F(CareerScreensTest, ALockedTierShowsTheLockPanelAndNextLaunchesNothing) {
    openTier(2);
    EXPECT_EQ(MenuScript::dependency, Dependency::locked);
    EXPECT_TRUE(shown("lockMenu"));
    EXPECT_FALSE(shown("downloadMenu"));
    // The list is scaled to 0 instead of being judged by its active flag, so shown() would not
    // tell the locked state here.
    EXPECT_EQ(scaleX("ScenarioButtonsContent"), 0.0f);
    EXPECT_EQ(scaleX("panelLocked"), 1.0f);
    EXPECT_EQ(scaleX("panelUnlocked"), 0.0f);
    EXPECT_FALSE(shown("ms2Scrollbar"));
    EXPECT_EQ(text("panelLockedValue"), "Complete 10 scenarios of TIER 1\nto unlock TIER 2");
    EXPECT_EQ(text("tierValue"), "TIER 2");
    EXPECT_FALSE(world->click("scenarioButton1")) << "no button can be pressed";
    // Next stays in its place, named for why, and a press launches nothing.
    EXPECT_TRUE(shown("nextButton"));
    EXPECT_EQ(text("nextLabel"), "LOCKED");
    // The press is received, unlike the one on the scenario button, so the checks below prove that
    // the menu itself declines to launch.
    EXPECT_TRUE(world->click("nextButton"));
    world->step(3);
    EXPECT_EQ(MenuScript::menuState, 2);
    EXPECT_EQ(MenuScript::loadedScene, 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    // Swiping back to the open tier gives Next back.
    swipe(+400);
    settle();
    EXPECT_EQ(text("nextLabel"), "Play");
    EXPECT_EQ(scaleX("ScenarioButtonsContent"), 1.0f);
    EXPECT_FALSE(shown("lockMenu"));
}

// Ten completed scenarios open scenarios 11-13, and the start-up's tier check then opens tier 2.
TEST_F(CareerScreensTest, TenCompletedScenariosOpenTheNextTierOnTheScreens) {
    // A stored 2 means completed and 1 means open. Indices 0 to 9 are scenarios 1 to 10, and index
    // 9 stores 100 * 10 = 1000, which button 10 must show as "1000 XP".
    for (int s = 0; s < 10; ++s) {
        prefs::tierScenario.setInt(0, s, 2);
        prefs::bestScore.setInt(0, s, 100 * (s + 1));
    }
    for (int s = 10; s <= 12; ++s)
        prefs::tierScenario.setInt(0, s, 1);
    openTier(1);
    // Nothing here wrote the unlocked tier; the 2 follows from the ten completed scenarios alone.
    EXPECT_EQ(MenuScript::tierUnlocked, 2);
    for (int b = 1; b <= 15; ++b) {
        const std::string name = "scenarioButton" + std::to_string(b);
        SCOPED_TRACE(name);
        const bool completed = b <= 10;
        EXPECT_EQ(findBelow(object(name), "completed")->activeSelf(), completed);
        EXPECT_EQ(text(name + "/scoreText"), completed ? std::to_string(100 * b) + " XP" : "");
        EXPECT_EQ(iconOf(name), b <= 13 ? "menuPlayableIcon" : "menuLockedIcon");
    }
    swipe(-400);
    settle();
    EXPECT_EQ(menu->tierCount, 2);
    EXPECT_EQ(MenuScript::dependency, Dependency::playable);
    EXPECT_EQ(scaleX("ScenarioButtonsContent"), 1.0f);
    EXPECT_FALSE(shown("lockMenu"));
    EXPECT_EQ(text("nextLabel"), "Play");
    // Tier 2 is open but has no ten completed scenarios of its own, so tier 3 stays locked.
    swipe(-400);
    settle();
    EXPECT_EQ(MenuScript::dependency, Dependency::locked);
    EXPECT_EQ(text("panelLockedValue"), "Complete 10 scenarios of TIER 2\nto unlock TIER 3");
}

TEST_F(CareerScreensTest, TheLockImagesFollowTheStoredTier) {
    const struct {
        int tierUnlocked;
        bool lock2, lock3;
    } cases[] = {{1, true, true}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tierUnlocked " + std::to_string(c.tierUnlocked));
        unlockTiers(c.tierUnlocked);
        openMenu();
        ASSERT_TRUE(world->click("button0"));
        world->step();
        EXPECT_EQ(shown("CareerTierLock2"), c.lock2);
        EXPECT_EQ(shown("CareerTierLock3"), c.lock3);
        // Reads the object's own flag, which holds even if a parent panel is hidden; shown() would
        // then be false whatever the lock's state.
        EXPECT_EQ(object("QRrouteLock2")->activeSelf(), c.lock2);
        EXPECT_EQ(object("QRrouteLock3")->activeSelf(), c.lock3);
        // A locked card can still be chosen: its screen shows the lock.
        ASSERT_TRUE(world->click("tierSelect3"));
        world->step();
        EXPECT_EQ(MenuScript::menuState, 2);
        EXPECT_EQ(shown("lockMenu"), c.lock3);
        world.reset();
    }
}

// A scenario run backwards along its route is named by its stations' forward numbers.
TEST_F(CareerScreensTest, BackwardsScenariosNameTheirStationsAsTheDriveDoes) {
    // The scenario column counts from 0, and stops is the start station minus the end station: 6
    // -> 1 gives "5", 4 -> 2 gives "2".
    const struct {
        int tierCard, scenario;
        const char *from, *to, *stops;
    } cases[] = {
        {1, 1, "Calatayud", "Madrid Atocha", "1"},             // 2 -> 1
        {2, 4, "Olching", "Munich", "2"},                      // 3 -> 1
        {3, 14, "Paris-Gare de Lyon", "Milano Centrale", "5"}, // 6 -> 1
        {3, 10, "Chambéry", "Turin", "2"},                     // 4 -> 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tierCard) + " scenario " + std::to_string(c.scenario + 1));
        unlockTiers(3);
        // Opens the scenario under test, since most of these lie beyond the three a fresh career
        // offers and a locked one cannot be chosen.
        prefs::tierScenario.setInt(c.tierCard - 1, c.scenario, 1);
        openTier(c.tierCard);
        ASSERT_TRUE(clickScenario(c.scenario + 1));
        world->step();
        EXPECT_EQ(L::scenario, c.scenario);
        // Guards the table above: if the route data changed direction for this scenario, the names
        // below would no longer test a backwards run.
        EXPECT_EQ(L::spline[c.tierCard - 1][c.scenario], 1) << "a backwards scenario";
        EXPECT_EQ(text("CfromValue"), c.from);
        EXPECT_EQ(text("CtoValue"), c.to);
        EXPECT_EQ(text("CstationValue"), c.stops);
        world.reset();
    }
}

TEST_F(CareerScreensTest, BackRemovesTheButtonsAndAnotherTierBuildsItsOwn) {
    unlockTiers(2);
    openTier(1);
    ASSERT_TRUE(world->click("backButton"));
    world->step();
    EXPECT_EQ(MenuScript::menuState, 1);
    // Both the scene objects and the menu's own list must be emptied. Leftover buttons would be
    // found first by name and would add to the count of 15 checked for the next tier.
    EXPECT_EQ(object("scenarioButton1"), nullptr);
    EXPECT_TRUE(menu->scenarioB.empty());
    ASSERT_TRUE(world->click("tierSelect2"));
    world->step();
    settle();
    EXPECT_EQ(text("tierValue"), "TIER 2");
    EXPECT_EQ(text("CfromValue"), "Munich");
    EXPECT_EQ(menu->scenarioB.size(), 15u);
    EXPECT_EQ(object("scenarioButton15")->parent()->name, "ScenarioButtonsContent");
}

// Every scenario's panel, the longest station names included, stays inside its boxes.
TEST_F(CareerScreensTest, EveryScenarioPanelFitsItsBoxes) {
    unlockTiers(3);
    openTier(1);
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s) {
            // Filled directly rather than by clicks, so locked scenarios are covered too: 3 tiers
            // of 15 give 45 panels, each measured on eight labels.
            menu->loadScenarioData(t, s);
            for (const char* name : {"CfromValue", "CtoValue", "CstationValue", "CtimeValue", "CxpValue",
                                     "CscenarioValue", "CtrainText", "CweatherText"}) {
                SCOPED_TRACE(std::string(name) + " of tier " + std::to_string(t + 1) + " scenario " +
                             std::to_string(s + 1));
                GameObject* g = object(name);
                ASSERT_NE(g, nullptr);
                // Compares the room the text asks for with the size of its box, allowing half a
                // unit for rounding. A longer station name or a larger font shows up here as a
                // failure naming the text.
                const Vector2 want = g->GetComponent<Text>()->preferredSize();
                const Vector2 have = g->GetComponent<RectTransform>()->size();
                EXPECT_LE(want.x, have.x + 0.5f) << g->GetComponent<Text>()->text;
                EXPECT_LE(want.y, have.y + 0.5f) << g->GetComponent<Text>()->text;
            }
        }
}

} // namespace
} // namespace velmora::gametest
