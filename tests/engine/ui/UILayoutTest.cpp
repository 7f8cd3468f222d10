/*
 * Loads UI layouts written as JSON into a headless world and checks what comes of them: the object
 * tree, widget values, the operations that events call, and the errors for bad input. The Layouts
 * fixture binds operation names to methods of MenuDouble, a component that records its calls. A
 * typical test loads a layout, steps the world, clicks or drags, and reads the records back. A
 * name must be registered before a layout that uses it is loaded. Bindings are static state shared
 * between tests, so the tests reset them.
 */
#include "UITestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"

#include <fstream>

using namespace velmora;
using namespace velmora::uitest;

namespace {

// Arguments are kept in call order, so a test can tell a missing call from a repeated one or from
// a wrong argument.
struct MenuDouble : Component {
    std::vector<int> screens;
    std::vector<float> volumes;
    std::vector<bool> views;
    int backs = 0;
    void homeScreenFunc(int i) { screens.push_back(i); }
    void OnSliderChange(float v) { volumes.push_back(v); }
    void OnAngleChange(bool on) { views.push_back(on); }
    void backButton() { ++backs; }
};

class Layouts : public UITest {
  protected:
    // The reset comes first so that bindings left by an earlier test cannot satisfy a lookup here.
    // The bindings give a type and a method but no instance, and are made before menu exists. The
    // texture is registered under the sprite name kMenuLayout uses.
    Layouts() {
        UIBindings::resetStatics();
        UIBindings::method<MenuDouble>("MenuScript.homeScreenFunc", &MenuDouble::homeScreenFunc);
        UIBindings::method<MenuDouble>("OptionsMenu.OnSliderChange", &MenuDouble::OnSliderChange);
        UIBindings::method<MenuDouble>("OptionsMenu.OnAngleChange", &MenuDouble::OnAngleChange);
        UIBindings::method<MenuDouble>("MenuScript.backButton", &MenuDouble::backButton);
        Resources::Register<Texture>("lockedIcon", std::make_shared<Texture>());
        menu = GameObject::Create("ScriptObject")->AddComponent<MenuDouble>();
    }
    // A test may register a lambda that captures its own locals by reference; the reset keeps it
    // from being left for the next test.
    ~Layouts() override { UIBindings::resetStatics(); }
    MenuDouble* menu = nullptr;
};

// The two buttons show both forms of a binding: one name with "arg" beside it, and a list that
// mixes an object with a bare name. The widgets sit apart so that a click meets just one: button0
// spans x -280 to -120 from the centre, button3 120 to 280.
constexpr const char* kMenuLayout = R"({
  "name": "MenuCanvas",
  "canvas": { "sortingOrder": 2 },
  "children": [
    { "name": "button0", "rect": { "pos": [-200, 0], "size": [160, 80] },
      "image": { "color": [40, 60, 80], "sprite": "lockedIcon" },
      "button": { "onClick": "MenuScript.homeScreenFunc", "arg": 0 },
      "children": [ { "name": "label", "rect": "stretch",
                      "text": { "text": "КАРЬЕРА", "font": "PRST", "size": 28, "align": "MiddleCenter" } } ] },
    { "name": "button3", "rect": { "pos": [200, 0], "size": [160, 80] }, "image": {},
      "button": { "onClick": [ { "op": "MenuScript.homeScreenFunc", "arg": 3 }, "MenuScript.backButton" ] } },
    { "name": "master", "rect": { "pos": [0, -200], "size": [200, 20] }, "image": {},
      "slider": { "min": 0, "max": 10, "wholeNumbers": true, "value": 7, "fillRect": "Fill",
                  "onValueChanged": "OptionsMenu.OnSliderChange" },
      "children": [ { "name": "Fill", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 1], "size": [0, 0] },
                      "image": { "raycastTarget": false } } ] },
    { "name": "angle0", "rect": { "pos": [0, 200], "size": [40, 40] }, "image": {},
      "toggle": { "isOn": true, "onValueChanged": "OptionsMenu.OnAngleChange" } },
    { "name": "ScenarioButtonsContent", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [300, 0] },
      "verticalLayout": { "spacing": 10, "childControlWidth": true, "fitToContent": true },
      "children": [ { "name": "Sample Scenario", "active": false, "rect": { "size": [0, 50] }, "image": {},
                      "button": {} } ] }
  ]
})";

} // namespace

TEST_F(Layouts, BuildsTheTreeAndBindsItsWidgets) {
    std::string error;
    GameObject* root = UILayout::load(kMenuLayout, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    world.step();
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);
    EXPECT_EQ(GameObject::Find("button0")->GetComponent<Image>()->sprite,
              Resources::Load<Texture>("lockedIcon"));
    EXPECT_EQ(GameObject::Find("button0")->GetComponent<Image>()->color, Color::bytes(40, 60, 80));
    auto* label = GameObject::Find("label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "КАРЬЕРА");
    EXPECT_EQ(label->font, "PRST");

    EXPECT_TRUE(world.click("button0"));
    EXPECT_TRUE(world.click("button3"));
    // One click runs the whole list of a button: button3 adds 3 to screens and also raises backs.
    EXPECT_EQ(menu->screens, (std::vector<int>{0, 3}));
    EXPECT_EQ(menu->backs, 1);

    // Initial values are set without events; a drag then reports whole numbers.
    auto* slider = GameObject::Find("master")->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 7);
    EXPECT_TRUE(menu->volumes.empty());
    // The slider is 200 wide and centred at (640, 160), so its left edge is at x = 540. A press at
    // 560 is 20 / 200 = 0.1 of the way, which is 1 in the range 0 to 10. The drag starts and ends
    // at the same point, so a single value is reported.
    world.drag({540 + 20, 160}, {540 + 20, 160}, 1);
    EXPECT_EQ(menu->volumes, (std::vector<float>{1}));

    auto* toggle = GameObject::Find("angle0")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(world.click("angle0"));
    // The event carries the new state: the toggle was loaded on, and the click turned it off.
    EXPECT_EQ(menu->views, (std::vector<bool>{false}));

    // The inactive template is not found, but copies of it line up in the list.
    EXPECT_EQ(GameObject::Find("Sample Scenario"), nullptr);
    GameObject* content = GameObject::Find("ScenarioButtonsContent");
    // Searching from the parent's transform does reach an inactive child.
    GameObject* sample = content->transform.Find("Sample Scenario")->gameObject();
    for (int i = 0; i < 3; ++i)
        Instantiate(*sample, content)->SetActive(true);
    // Three rows of 50 and two gaps of 10 make 170. The inactive template takes no room; if it
    // did, the height would be 230.
    EXPECT_NEAR(content->GetComponent<RectTransform>()->size().y, 3 * 50 + 2 * 10, 0.01f);
}

TEST_F(Layouts, UnknownOperationsAreALoadErrorThatNamesThem) {
    std::string layout = R"({ "name": "HUD", "canvas": {}, "children": [
        { "name": "pause", "image": {}, "button": { "onClick": "InputController.pauseCall" } },
        { "name": "exit", "rect": { "pos": [300, 0] }, "image": {}, "button": { "onClick": { "op": "InputController.exitToMenu", "arg": 1 } } },
        { "name": "home", "image": {}, "button": { "onClick": "MenuScript.homeScreenFunc", "arg": 1 } } ] })";
    std::string error;
    EXPECT_EQ(UILayout::load(layout, nullptr, &error), nullptr);
    // The names come back sorted, not in layout order: pause stands first in the JSON, yet
    // exitToMenu leads. The operation of home is bound by the fixture, so it is not listed.
    EXPECT_NE(error.find("unknown operations: InputController.exitToMenu, InputController.pauseCall"),
              std::string::npos)
        << error;
    EXPECT_EQ(GameObject::Find("HUD"), nullptr) << "nothing is built";
    UILayoutReport report = UILayout::check(layout);
    EXPECT_EQ(report.missingOperations,
              (std::vector<std::string>{"InputController.exitToMenu", "InputController.pauseCall"}));

    // Registered later, the same layout loads.
    UIBindings::registerOperation("InputController.pauseCall", [](const BindArgs&) {});
    // Starts at a value that is not in the layout, so the 1 below must have come through the
    // binding.
    int exitArg = -99;
    UIBindings::registerOperation("InputController.exitToMenu",
                                  [&](const BindArgs& a) { exitArg = a.intArg(); });
    ASSERT_NE(UILayout::load(layout), nullptr);
    world.step();
    // This is the button moved 300 to the side; pause and home give no position and share one
    // spot.
    EXPECT_TRUE(world.click("exit"));
    EXPECT_EQ(exitArg, 1);
}

TEST_F(Layouts, BadDataIsReportedNotGuessed) {
    struct Case {
        const char* what;
        const char* json;
        // Only a part of the message, so the wording around it can change without touching the
        // table.
        const char* expected;
    };
    // Each entry holds one mistake, so its message points to one rule. For example, [4, 4, 4]
    // fails on the count, while [4, -1, 4, 4] has the right count and fails on the sign.
    const Case cases[] = {
        {"typo in a key", R"({ "name": "a", "image": { "colour": [1, 2, 3] } })",
         "unknown key \"colour\" in \"image\""},
        {"not JSON", R"({ "name": "a", )", "not valid JSON"},
        {"nameless node", R"({ "name": "a", "children": [ { "image": {} } ] })", "a node needs a \"name\""},
        {"bad alignment", R"({ "name": "a", "text": { "align": "Middle" } })",
         "\"align\" is not one of the known names"},
        {"short colour", R"({ "name": "a", "image": { "color": [1, 2] } })",
         "\"color\" must be a list of 3-4 numbers"},
        {"two widgets", R"({ "name": "a", "button": {}, "toggle": {} })", "only one of button"},
        {"binding without op", R"({ "name": "a", "button": { "onClick": { "arg": 1 } } })",
         "a binding needs \"op\""},
        {"three slice borders", R"({ "name": "a", "image": { "slice": [4, 4, 4] } })",
         "\"slice\" must be a list of 4 numbers"},
        {"negative slice border", R"({ "name": "a", "image": { "slice": [4, -1, 4, 4] } })",
         "\"slice\" borders cannot be negative"},
        {"zero slice scale", R"({ "name": "a", "image": { "slice": [4, 4, 4, 4], "sliceScale": 0 } })",
         "\"sliceScale\" must be above 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Null alone could hide a failure for some other reason, so the message is checked as
        // well.
        EXPECT_EQ(UILayout::load(c.json, nullptr, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_EQ(UILayout::load("no/such/layout.json", nullptr, &error), nullptr);
    EXPECT_NE(error.find("layout no/such/layout.json: cannot read the file"), std::string::npos);

    // Missing sprites and fonts do not stop a layout, but a check lists them.
    UILayoutReport r = UILayout::check(R"({ "name": "a", "image": { "sprite": "nope" }, "children": [
        { "name": "t", "text": { "font": "Comic" } } ] })");
    // A true ok() does not mean there is nothing to report; the lists have to be read too.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.missingSprites, std::vector<std::string>{"nope"});
    EXPECT_EQ(r.missingFonts, std::vector<std::string>{"Comic"});
}

TEST_F(Layouts, LoadsFromAFileUnderAParent) {
    // The process id keeps test processes that run at the same time from sharing one file.
    auto path =
        std::filesystem::temp_directory_path() / ("velmora-layout-" + std::to_string(::getpid()) + ".json");
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before
        // load reads it.
        std::ofstream out(path);
        out << R"({ "name": "panel", "rect": "stretch", "image": {}, "button": { "onClick": "MenuScript.backButton" } })";
    }
    GameObject* canvas = makeCanvas();
    GameObject* panel = UILayout::load(path.string(), canvas);
    // Removed before the assertion, because a failing ASSERT_NE leaves the test at once and the
    // file would stay behind.
    std::filesystem::remove(path);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), canvas);
    world.step();
    EXPECT_TRUE(world.click("panel"));
    EXPECT_EQ(menu->backs, 1);
}

// A plain TEST, because the UITest fixture installs the UI system itself and here none may exist
// before the scene loads. The data home is declared before the world so that the environment
// variable is set when the world is constructed.
TEST(LayoutScenes, ASceneWithACanvasBringsTheUISystemAlong) {
    TempDataHome home;
    HeadlessWorld world;
    ASSERT_EQ(UISystem::get(), nullptr);
    int pauses = 0;
    UIBindings::registerOperation("InputController.pauseCall", [&](const BindArgs&) { ++pauses; });
    SceneManager::registerBuilder("UIScene", [](Scene&) {
        // Anchors and pivot are all the top right corner, so the button stays 10 in from the right
        // and top edges whatever the canvas size.
        UILayout::load(R"({ "name": "HUD", "canvas": {}, "children": [
            { "name": "pauseButton", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                              "pos": [-10, -10], "size": [64, 64] },
              "image": {}, "button": { "onClick": "InputController.pauseCall" } } ] })");
    });
    world.loadScene("UIScene");
    ASSERT_NE(UISystem::get(), nullptr);
    world.step();
    EXPECT_TRUE(world.click("pauseButton"));
    EXPECT_EQ(pauses, 1);
    // There is no fixture to do this here, and the callback refers to pauses, which ends with this
    // function.
    UIBindings::resetStatics();
}
