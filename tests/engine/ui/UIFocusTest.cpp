/*
 * Drives the keyboard and gamepad focus over a grid of nine buttons and checks where it lands,
 * when its ring shows and what gets clicked. The fixture builds the grid anew for each test; a
 * test then typically places the focus, feeds in keys, pointer or pad input, lets the world step
 * and reads back the focused name, the click counts and the ring. The rule behind many
 * expectations is that a key pressed while no focus is shown only brings it up, and the next one
 * moves it. Reading order and the layout flag are also checked by direct calls.
 */
#include "UITestSupport.h"

#include "engine/input/Gamepad.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UILayout.h"

#include <map>

using namespace velmora;
using namespace velmora::uitest;

namespace {

// A 3 x 3 grid of 100 x 50 buttons 150 apart across and 100 apart down, named by row (from the
// top) and column: "r0c0" top left ... "r2c2" bottom right.
class Focus : public UITest {
  protected:
    // The offsets are from the canvas centre with y up, so row 0 lies at +100 and row 2 at -100,
    // and r1c1 sits in the very middle.
    Focus() {
        canvas = makeCanvas("Menu");
        canvas->GetComponent<Canvas>()->keyboardNavigation = true;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                std::string name = "r" + std::to_string(r) + "c" + std::to_string(c);
                // The button keeps a pointer to its counter. That works because a std::map never
                // moves its elements when others are added; a growing vector would leave earlier
                // pointers dangling.
                makeButton(name, canvas, {(c - 1) * 150.0f, (1 - r) * 100.0f}, {100, 50}, &clicks[name]);
            }
        world.step();
    }
    UIFocus& focus() { return UISystem::get()->focus(); }
    // No focus reads as an empty string, which matches no widget's name, so tests can compare
    // names without a null check.
    std::string focusedName() {
        Selectable* s = focus().focused();
        return s ? std::string(s->gameObject()->name) : std::string();
    }
    // The lookup is not checked for null, so the name must belong to an object that can be found
    // at that moment.
    Selectable* widget(const std::string& name) { return GameObject::Find(name)->GetComponent<Selectable>(); }
    // The true shows the ring along with the focus, so the next key acts at once instead of being
    // spent on showing it.
    void focusOn(const std::string& name) { focus().setFocus(widget(name), true); }
    // A ring around the focused widget in what is drawn.
    bool ringDrawn() {
        // Looks at a freshly built draw list rather than at the focus's own flag, so it also
        // catches a ring that is meant to show but is not drawn.
        UIDrawList list;
        list.buildFromScene();
        for (const UIDrawCommand& c : list.commands)
            if (c.texture == UIFocus::ringSprite()) return true;
        return false;
    }

    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;
};

struct ArrowCase {
    const char* from;
    const char *up, *down, *left, *right; // where each arrow goes (the same name: it stays)
};

// Arrows do not wrap: at an edge the focus stays, as with up and left from r0c0. Tab does wrap, as
// a later test shows.
const ArrowCase kArrows[] = {
    {"r0c0", "r0c0", "r1c0", "r0c0", "r0c1"}, {"r0c1", "r0c1", "r1c1", "r0c0", "r0c2"},
    {"r0c2", "r0c2", "r1c2", "r0c1", "r0c2"}, {"r1c0", "r0c0", "r2c0", "r1c0", "r1c1"},
    {"r1c1", "r0c1", "r2c1", "r1c0", "r1c2"}, {"r1c2", "r0c2", "r2c2", "r1c1", "r1c2"},
    {"r2c0", "r1c0", "r2c0", "r2c0", "r2c1"}, {"r2c1", "r1c1", "r2c1", "r2c0", "r2c2"},
    {"r2c2", "r1c2", "r2c2", "r2c1", "r2c2"},
};

} // namespace

TEST_F(Focus, ArrowsGoToTheNearestButtonThatWay) {
    for (const ArrowCase& c : kArrows) {
        const std::pair<KeyCode, const char*> moves[] = {
            {KeyCode::Up, c.up}, {KeyCode::Down, c.down}, {KeyCode::Left, c.left}, {KeyCode::Right, c.right}};
        for (auto [key, expected] : moves) {
            // The focus is put back before each key, so one wrong move does not spoil the three
            // after it.
            focusOn(c.from);
            world.pressKey(key);
            EXPECT_EQ(focusedName(), expected) << "from " << c.from << " " << keyName(key);
        }
    }
    EXPECT_EQ(clicks["r1c1"], 0) << "moving clicks nothing";
}

TEST_F(Focus, TheFirstKeyShowsTheFocusAndTabGoesInReadingOrder) {
    EXPECT_EQ(focus().focused(), nullptr);
    EXPECT_FALSE(ringDrawn());
    world.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "r0c0") << "the first key only shows the focus, on the first widget";
    EXPECT_TRUE(focus().ringShown());
    EXPECT_TRUE(ringDrawn());

    // The list starts at r0c1 because r0c0 already has the focus; the ninth Tab wraps round to it.
    const char* order[] = {"r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r2c0", "r2c1", "r2c2", "r0c0"};
    for (const char* expected : order) {
        world.pressKey(KeyCode::Tab);
        EXPECT_EQ(focusedName(), expected);
    }
    // Shift+Tab goes back, round from the first to the last.
    Input::keyDown(KeyCode::LeftShift);
    // This step lets Shift count as held before Tab arrives. The focus is on r0c0, so going back
    // wraps to r2c2.
    world.step();
    world.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "r2c2");
    world.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "r2c1");
    Input::keyUp(KeyCode::LeftShift);
    world.step();
    // The last Tab acted in an earlier frame, and the step after releasing Shift has cleared its
    // mark.
    EXPECT_TRUE(focus().usedKey(KeyCode::Tab) == false) << "only in the frame it acted";
}

TEST_F(Focus, ReadingOrderGroupsRowsByHeightNotByExactLine) {
    // Two rows whose widgets are a little out of line, and a tall widget beside the first row.
    std::vector<Rect> rects = {
        {300, 600, 100, 40},  // 0: first row, right
        {0, 610, 100, 40},    // 1: first row, left, a bit higher
        {150, 560, 100, 120}, // 2: tall, its centre within the first row's height
        {0, 500, 100, 40},    // 3: second row, left
        {300, 495, 100, 40},  // 4: second row, right, a bit lower
    };
    // The result holds indices into rects. The centres of 0, 1 and 2 are at 620, 630 and 620, so
    // they form one row, sorted by x as 1, 2, 0. Sorting by top edge instead would put the tall
    // widget, whose top is at 680, first.
    EXPECT_EQ(UIFocus::readingOrder(rects), (std::vector<int>{1, 2, 0, 3, 4}));
}

// Takes out two buttons in the two different ways, inactive object and non-interactable widget;
// both must be passed over by arrows and Tab alike.
TEST_F(Focus, HiddenAndDisabledButtonsAreSkipped) {
    GameObject::Find("r1c1")->SetActive(false);
    widget("r0c1")->interactable = false;
    world.step();
    struct Case {
        const char* from;
        KeyCode key;
        const char* expected;
    };
    const Case cases[] = {
        {"r1c0", KeyCode::Right, "r1c2"}, // past the hidden one, in its row
        {"r0c0", KeyCode::Right, "r0c2"}, // past the disabled one
        {"r0c0", KeyCode::Tab, "r0c2"},
        {"r0c2", KeyCode::Tab, "r1c0"},
    };
    for (const Case& c : cases) {
        focusOn(c.from);
        world.pressKey(c.key);
        EXPECT_EQ(focusedName(), c.expected) << c.from << " " << keyName(c.key);
    }
    // Nothing left straight up: the nearest beside the way, a row up.
    focusOn("r2c1");
    world.pressKey(KeyCode::Up);
    // Both lie one row up and 150 to the side, equally far, so either is accepted.
    EXPECT_TRUE(focusedName() == "r1c0" || focusedName() == "r1c2") << focusedName();
}

TEST_F(Focus, AFocusedButtonThatGoesLosesTheFocusToItsNearestNeighbour) {
    focusOn("r1c2");
    // r0c2 is as far from r1c2 as r2c2 is, 100 pixels. Disabling it leaves r2c2 as the single
    // nearest, ahead of r1c1 at 150.
    widget("r0c2")->interactable = false;
    GameObject::Find("r1c2")->SetActive(false);
    world.step();
    // The focus does not jump to the neighbour by itself; it stays empty until a navigation key
    // asks for it.
    EXPECT_EQ(focus().focused(), nullptr);
    EXPECT_FALSE(ringDrawn());
    clicks["r2c2"] = 0;
    world.pressKey(KeyCode::Return);
    EXPECT_EQ(focus().focused(), nullptr) << "Return does not bring the focus back";
    world.pressKey(KeyCode::Left);
    EXPECT_EQ(focusedName(), "r2c2") << "nearest to where it was, and the first key does not move it";
    EXPECT_EQ(clicks["r2c2"], 0);
}

TEST_F(Focus, ReturnAndSpaceClickOncePerPress) {
    focusOn("r1c1");
    Input::keyDown(KeyCode::Return);
    // Ten frames with the key down must give one click, unlike arrows, which repeat while held.
    world.step(10); // held: no repeat
    Input::keyUp(KeyCode::Return);
    world.step();
    EXPECT_EQ(clicks["r1c1"], 1);
    world.pressKey(KeyCode::Space);
    EXPECT_EQ(clicks["r1c1"], 2);
    // Both in one frame: still one click.
    Input::keyDown(KeyCode::Return);
    Input::keyDown(KeyCode::Space);
    world.step();
    Input::keyUp(KeyCode::Return);
    Input::keyUp(KeyCode::Space);
    world.step();
    EXPECT_EQ(clicks["r1c1"], 3);
    // Escape is the game's.
    world.pressKey(KeyCode::Escape);
    EXPECT_EQ(focusedName(), "r1c1");
    EXPECT_EQ(clicks["r1c1"], 3);
    int total = 0;
    // The sum over the whole grid equals r1c1's own three, so no other button was clicked along
    // the way.
    for (auto& [name, n] : clicks)
        total += n;
    EXPECT_EQ(total, 3);

    // A disabled button is not clicked: it has lost the focus.
    widget("r1c1")->interactable = false;
    // No separate step runs after disabling the button, so the key press itself has to find it
    // unusable.
    world.pressKey(KeyCode::Return);
    EXPECT_EQ(clicks["r1c1"], 3);
}

TEST_F(Focus, TheMouseHidesTheRingAndAPressMovesTheFocus) {
    focusOn("r1c1");
    EXPECT_TRUE(ringDrawn());
    world.pointerMove({10, 10});
    // Moving the pointer hides the ring but keeps the focus in place, which is why the Down below
    // shows r1c1 again and does not start from the first widget.
    world.step();
    EXPECT_FALSE(focus().ringShown());
    EXPECT_FALSE(ringDrawn());
    world.pressKey(KeyCode::Return);
    EXPECT_EQ(clicks["r1c1"], 0) << "Return acts only on a shown focus";
    world.pressKey(KeyCode::Down);
    EXPECT_EQ(focusedName(), "r1c1") << "the first arrow shows the focus where it was";
    EXPECT_TRUE(focus().ringShown());

    EXPECT_TRUE(world.click("r0c2"));
    EXPECT_EQ(clicks["r0c2"], 1);
    EXPECT_EQ(focusedName(), "r0c2");
    EXPECT_FALSE(focus().ringShown());
    // A mouse click moves the focus without showing it, so the first Left only brings up the ring
    // on r0c2 and the second moves to r0c1.
    world.pressKey(KeyCode::Left);
    world.pressKey(KeyCode::Left);
    EXPECT_EQ(focusedName(), "r0c1");
}

TEST_F(Focus, HeldArrowsRepeat) {
    focusOn("r0c0");
    Input::keyDown(KeyCode::Down);
    world.step(); // moves once
    EXPECT_EQ(focusedName(), "r1c0");
    world.advanceSeconds(UIFocus::kRepeatDelay * 0.9);
    EXPECT_EQ(focusedName(), "r1c0") << "no repeat before the delay";
    // Brings the time since the press to 1.1 delays plus one interval, past the first repeat. r2c0
    // is in the bottom row, so a further repeat could not carry the focus beyond it.
    world.advanceSeconds(UIFocus::kRepeatDelay * 0.2 + UIFocus::kRepeatInterval);
    EXPECT_EQ(focusedName(), "r2c0");
    Input::keyUp(KeyCode::Down);
    world.step();
}

TEST_F(Focus, TogglesFlipAndSlidersStep) {
    // The toggle is left of the grid and the slider below it, so neither overlaps a button; the
    // slider shares its centre column with r2c1, where Up leads.
    GameObject* t = makeWidget("angle0", canvas, {0.5f, 0.5f}, {-450, 0}, {40, 40});
    t->AddComponent<Image>();
    auto* toggle = t->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    GameObject* s = makeWidget("master", canvas, {0.5f, 0.5f}, {0, -250}, {300, 20});
    s->AddComponent<Image>();
    auto* slider = s->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Starting at 5 of 10 leaves room both ways: two steps right give 7, one left gives 6.
    slider->setValueWithoutNotify(5);
    world.step();

    focus().setFocus(toggle, true);
    world.pressKey(KeyCode::Return);
    world.pressKey(KeyCode::Space);
    // The toggle starts off, so the first press reports true and the second false, one call for
    // each flip.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    focus().setFocus(slider, true);
    world.pressKey(KeyCode::Right);
    world.pressKey(KeyCode::Right);
    EXPECT_EQ(slider->value(), 7);
    world.pressKey(KeyCode::Left);
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(focusedName(), "master") << "left and right stay on the slider";
    world.pressKey(KeyCode::Up);
    EXPECT_EQ(focusedName(), "r2c1") << "up leaves it";
}

TEST_F(Focus, OffForACanvasWithoutTheFlag) {
    canvas->GetComponent<Canvas>()->keyboardNavigation = false;
    int hudClicks = 0;
    GameObject* hud = makeCanvas("HUD", 1);
    makeButton("pauseButton", hud, {500, 300}, {60, 60}, &hudClicks);
    world.step();
    for (KeyCode k : {KeyCode::Tab, KeyCode::Down, KeyCode::Right, KeyCode::Return, KeyCode::Space}) {
        world.pressKey(k);
        EXPECT_EQ(focus().focused(), nullptr) << keyName(k);
        // A key the focus did not act on must not be marked as used.
        EXPECT_FALSE(focus().usedKey(k));
    }
    EXPECT_EQ(hudClicks, 0);
    EXPECT_FALSE(ringDrawn());

    // With the menu's flag back on, the HUD's button is still never reached.
    canvas->GetComponent<Canvas>()->keyboardNavigation = true;
    // Twelve Tabs are more than the nine grid buttons, so the focus goes past the wrap from last
    // to first, where a stray button would turn up.
    for (int i = 0; i < 12; ++i) {
        world.pressKey(KeyCode::Tab);
        EXPECT_NE(focusedName(), "pauseButton");
        // Without this, the loop would also pass if nothing had the focus at all.
        EXPECT_NE(focusedName(), "");
    }
}

TEST_F(Focus, ANewScreenTakesTheFirstKeyOnItsFirstButton) {
    // r1c1 opens another screen and closes the grid.
    GameObject* grid = GameObject::Create("MenuState0", canvas);
    grid->AddComponent<RectTransform>()->stretch();
    // The keys of the click map double as the list of the grid's buttons. Under a stretched
    // parent, with their local placement kept, they stay where they were.
    for (auto& [name, n] : clicks)
        GameObject::Find(name)->transform.SetParent(&grid->transform, false);
    GameObject* next = GameObject::Create("MenuState1", canvas);
    next->AddComponent<RectTransform>()->stretch();
    // Created first but lowest on the screen, so creation order and reading order disagree about
    // which widget comes first.
    makeButton("backButton", next, {-500, -300}, {100, 50});
    makeButton("tierSelect1", next, {-200, 100}, {100, 50});
    // This one is straight above r1c1 and nearer to it than tierSelect1, so the expected
    // tierSelect1 shows that a new screen starts by reading order, not by distance.
    makeButton("tierSelect2", next, {0, 100}, {100, 50});
    next->SetActive(false);
    // Runs beside the click counter makeButton added, and deactivates the very button whose click
    // is being handled, so the focus must cope with losing its widget in the middle of a press.
    widget("r1c1")->GetComponent<Button>()->onClick.push_back([grid, next] {
        grid->SetActive(false);
        next->SetActive(true);
    });
    world.step();
    focusOn("r1c1");
    world.pressKey(KeyCode::Return);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(focus().focused(), nullptr);
    world.pressKey(KeyCode::Right);
    EXPECT_EQ(focusedName(), "tierSelect1") << "the first widget in reading order, not moved on";
    world.pressKey(KeyCode::Right);
    EXPECT_EQ(focusedName(), "tierSelect2");
}

TEST_F(Focus, ADialogOverTheFocusTakesIt) {
    // As large as the reference screen, so it covers all nine buttons, which stay active and
    // interactable underneath.
    GameObject* dialog = makeWidget("quitDialog", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    dialog->AddComponent<Image>()->color = Color::bytes(0, 0, 0, 160); // blocks what is under it
    makeButton("quitYes", dialog, {-100, -150}, {120, 50});
    makeButton("quitNo", dialog, {100, -150}, {120, 50});
    dialog->SetActive(false);
    world.step();
    focusOn("r2c2");
    dialog->SetActive(true);
    world.step();
    EXPECT_FALSE(ringDrawn()) << "the ring does not show through the dialog";
    world.pressKey(KeyCode::Left);
    // Reading order would give quitYes. r2c2 is at (150, -100), so quitNo at (100, -150) is the
    // nearer one.
    EXPECT_EQ(focusedName(), "quitNo") << "nearest to the covered button";
    // r2c2 is up from here and still active; being covered is what rules it out.
    world.pressKey(KeyCode::Up);
    EXPECT_EQ(focusedName(), "quitNo") << "the buttons under the dialog cannot be reached";
    world.pressKey(KeyCode::Left);
    EXPECT_EQ(focusedName(), "quitYes");
}

TEST_F(Focus, AListScrollsToTheFocusedRow) {
    // Takes the grid off the screen, so the list's buttons are the ones left for the keys.
    canvas->SetActive(false);
    GameObject* menu = makeCanvas("List");
    menu->GetComponent<Canvas>()->keyboardNavigation = true;
    GameObject* view = makeWidget("view", menu, {0.5f, 0.5f}, {0, 0}, {200, 300});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    // The height of 0 is a placeholder: fitting makes it ten rows of 100, 1000 in a view of 300,
    // so at most three whole rows are visible at once.
    GameObject* content = makeWidget("ScenarioButtonsContent", view, {0.5f, 1}, {0, 0}, {200, 0});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->fitToContent = true;
    list->childControlWidth = true;
    for (int i = 1; i <= 10; ++i)
        makeButton("scenarioButton" + std::to_string(i), content, {0, 0}, {200, 100});
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = "ScenarioButtonsContent";
    world.step();
    // This first key is spent on showing the focus; the loop below therefore starts at button 2.
    world.pressKey(KeyCode::Down);
    EXPECT_EQ(focusedName(), "scenarioButton1");
    Rect viewRect = view->GetComponent<RectTransform>()->screenRect();
    for (int i = 2; i <= 10; ++i) {
        world.pressKey(KeyCode::Down);
        ASSERT_EQ(focusedName(), "scenarioButton" + std::to_string(i));
        Rect r = GameObject::Find(focusedName())->GetComponent<RectTransform>()->screenRect();
        // The whole row must lie inside the view after each move, not just a part of it; the
        // margin absorbs rounding.
        EXPECT_GE(r.y, viewRect.y - 0.01f) << i;
        EXPECT_LE(r.y + r.height, viewRect.y + viewRect.height + 0.01f) << i;
    }
    // 0 is the bottom of the list and 1 the top, so the last row has scrolled it all the way down.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-3f);
    // Tab wraps from row 10 to row 1, and the list must follow the jump over its full length.
    world.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "scenarioButton1");
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(Focus, TheLayoutFlag) {
    std::string error;
    GameObject* root = UILayout::load(R"({ "name": "Options", "canvas": { "navigation": true },
        "children": [ { "name": "optionButton1", "image": {}, "button": {} } ] })",
                                      nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(root->GetComponent<Canvas>()->keyboardNavigation);
    EXPECT_TRUE(Instantiate(*root)->GetComponent<Canvas>()->keyboardNavigation) << "copies keep it";
    // A number is not taken for a boolean: the load fails with a null root and names the field in
    // the error.
    EXPECT_EQ(UILayout::load(R"({ "name": "a", "canvas": { "navigation": 1 } })", nullptr, &error), nullptr);
    EXPECT_NE(error.find("\"navigation\" must be true or false"), std::string::npos) << error;
}

TEST_F(Focus, AGamepadDrivesTheSameFocus) {
    GamepadKeys pad; // its keys go to Input, as the platform's do
    pad.button(0, GamepadButton::DpadDown, true);
    world.step();
    EXPECT_EQ(focusedName(), "r0c0") << "the first press shows the focus";
    // Released before the stick is used, so that the move below comes from the stick alone.
    pad.button(0, GamepadButton::DpadDown, false);
    world.step();
    // The stick held right: one move, then repeats while it stays over.
    pad.stick(0, 0.9f, 0);
    world.step();
    EXPECT_EQ(focusedName(), "r0c1");
    // Long enough for a repeat to go from r0c1 to r0c2. That is the row's end, so another repeat
    // would leave the focus there.
    world.advanceSeconds(UIFocus::kRepeatDelay + UIFocus::kRepeatInterval / 2);
    EXPECT_EQ(focusedName(), "r0c2");
    // The stick is centred before A is pressed, so the click lands on a focus that has stopped
    // moving.
    pad.stick(0, 0, 0);
    world.step();
    pad.button(0, GamepadButton::A, true);
    world.step();
    pad.button(0, GamepadButton::A, false);
    world.step();
    EXPECT_EQ(clicks["r0c2"], 1);
}
