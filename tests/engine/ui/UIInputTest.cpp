/*
 * Drives buttons, sliders, toggles and scroll views with a scripted pointer and checks which
 * widget reacts. Raw pointer calls are followed by world.step(), the frame in which the widgets
 * see them, while world.click and world.drag bundle a whole gesture. The counters given to
 * makeButton and the vectors filled by the handlers record what fired. The screen is 1280 by 720
 * with its centre at (640, 360), and y grows upwards.
 */
#include "UITestSupport.h"

#include <stdexcept>

using namespace velmora;
using namespace velmora::uitest;

namespace {
class UIInput : public UITest {};
} // namespace

TEST_F(UIInput, ClickByNameAndByRawPointerEvents) {
    GameObject* canvas = makeCanvas();
    int clicks = 0;
    Button* b = makeButton("pauseButton", canvas, {100, 50}, {80, 40}, &clicks);
    // Runs a first frame over the new widgets before any input arrives.
    world.step();

    EXPECT_TRUE(world.click("pauseButton"));
    EXPECT_EQ(clicks, 1);

    // Press and release over the button, a frame apart: the click lands in the release frame.
    Vector2 c = center(b->gameObject());
    // The screen's centre (640, 360) plus the button's offset (100, 50).
    EXPECT_EQ(c, Vector2(740, 410));
    world.pointerDown(c);
    world.step();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->pressedColor);
    EXPECT_EQ(clicks, 1);
    // The button is 80 by 40, so it reaches 40 and 20 from its centre, and an offset of (30, 10)
    // stays inside.
    world.pointerUp(c + Vector2(30, 10)); // still over it
    world.step();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->normalColor);
}

TEST_F(UIInput, PressOutsideOrReleaseOutsideDoesNotClick) {
    GameObject* canvas = makeCanvas();
    int clicks = 0;
    Button* b = makeButton("b", canvas, {0, 0}, {100, 100}, &clicks);
    world.step();
    Vector2 c = center(b->gameObject());

    // Starts outside, slides in, released over the button.
    world.pointerDown(c + Vector2(200, 0));
    world.step();
    world.pointerMove(c);
    world.step();
    // What was under the pointer at the press decides the target; sliding onto a button later does
    // not press it.
    EXPECT_FALSE(b->isPressed());
    world.pointerUp(c);
    world.step();
    EXPECT_EQ(clicks, 0);

    // Starts on it, released outside.
    world.pointerDown(c);
    world.step();
    world.pointerMove(c + Vector2(200, 0));
    world.step();
    world.pointerUp(c + Vector2(200, 0));
    world.step();
    // A click needs both ends of the gesture on the same button.
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIInput, TopmostWidgetTakesThePress) {
    GameObject* low = makeCanvas("LowCanvas", 0);
    GameObject* high = makeCanvas("HighCanvas", 5);
    int under = 0, over = 0, canvasTop = 0;
    makeButton("under", low, {0, 0}, {200, 200}, &under);
    makeButton("over", low, {0, 0}, {100, 100}, &over); // later sibling: drawn on top
    world.step();
    // Both buttons are centred here, so drawing order alone decides which one gets the press.
    world.pointerDown({640, 360});
    world.step();
    world.pointerUp({640, 360});
    world.step();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(world.click("under")) << "covered at its centre";

    // The canvas that sorts higher wins, though it was created first or later.
    makeButton("top", high, {0, 0}, {50, 50}, &canvasTop);
    world.step();
    EXPECT_TRUE(world.click("top"));
    EXPECT_EQ(canvasTop, 1);
    EXPECT_EQ(over, 1);

    // Hiding the high canvas lets presses through again; so does disabling its component.
    high->GetComponent<Canvas>()->setEnabled(false);
    // No step comes between disabling the canvas and this click, so the hit test must look at the
    // current state and not at that of the last frame.
    EXPECT_FALSE(world.click("top"));
    EXPECT_TRUE(world.click("over"));
    EXPECT_EQ(over, 2);
}

TEST_F(UIInput, InactiveHiddenAndUninteractableWidgetsGetNothing) {
    GameObject* canvas = makeCanvas();
    int clicks = 0, behind = 0;
    // Larger than the button in front and sharing its centre, so one pointer position tests both.
    makeButton("behind", canvas, {0, 0}, {300, 300}, &behind);
    Button* b = makeButton("b", canvas, {0, 0}, {100, 100}, &clicks);
    world.step();
    Vector2 c = center(b->gameObject());

    b->interactable = false;
    world.step();
    // The disabled colour shows after one step, without any pointer event.
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->disabledColor);
    EXPECT_FALSE(world.click("b"));
    world.pointerDown(c);
    world.step();
    world.pointerUp(c);
    world.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0) << "a disabled button still covers what is behind it";

    b->interactable = true;
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(world.click("b"));
    world.pointerDown(c);
    world.step();
    world.pointerUp(c);
    world.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 1) << "an inactive button lets the press through";

    b->gameObject()->SetActive(true);
    canvas->SetActive(false);
    // The button's own flag is still on, but an inactive parent is enough to hide it from Find.
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    canvas->SetActive(true);
    // A raycast-blind image does not cover: only its button's own graphic counts.
    b->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(world.click("behind"));
    EXPECT_EQ(behind, 2);
}

TEST_F(UIInput, HandlerExceptionsAreReportedAndTheUIGoesOn) {
    std::vector<std::string> reports;
    Engine::exceptionReporter = [&](const std::string& what, const std::string& where) {
        reports.push_back(where + ": " + what);
    };
    GameObject* canvas = makeCanvas();
    int after = 0;
    // No counter is passed, so the two handlers added below are the ones under test.
    Button* b = makeButton("exitButton", canvas, {0, 0}, {100, 100});
    b->onClick.push_back([] { throw std::runtime_error("no menu"); });
    // Stands behind the throwing handler on purpose: it must still run, which means exceptions are
    // caught per handler and not around the whole list.
    b->onClick.push_back([&] { ++after; });
    world.step();
    EXPECT_TRUE(world.click("exitButton"));
    // Checked before reports[0] is read, as an empty vector has no element to compare.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Button.onClick (exitButton): no menu");
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(world.click("exitButton"));
    // The throwing handler has not broken the button: a second click runs the list again.
    EXPECT_EQ(after, 2);
}

TEST_F(UIInput, SliderDragSetsWholeNumbersWithinItsRange) {
    GameObject* canvas = makeCanvas();
    GameObject* go = makeWidget("master", canvas, {0.5f, 0.5f}, {0, 0}, {200, 20});
    go->AddComponent<Image>();
    GameObject* fill = makeWidget("Fill", go, {0, 0}, {0, 0}, {0, 0});
    // With both anchors at x = 0 and no size of its own, the fill starts with zero width and the
    // slider's full height. Its width then comes from the anchors, 0.4 of 200 = 80 at value 4.
    fill->GetComponent<RectTransform>()->anchorMax = {0, 1};
    // Keeps the fill out of hit testing, so a press over it lands on the slider's own image.
    fill->AddComponent<Image>()->raycastTarget = false;
    auto* s = go->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->fillRect = "Fill";
    std::vector<float> seen;
    s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    world.step();

    // The slider runs from x = 540 to 740. 37% of the way is 3.7, shown as 4.
    world.drag({540 + 74, 360}, {540 + 74, 365}, 2);
    EXPECT_EQ(s->value(), 4);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->screenRect().width, 80, 0.01f);
    // Dragged past the end: clamped to the maximum.
    world.drag({600, 360}, {900, 360}, 3);
    EXPECT_EQ(s->value(), 10);
    // Values set by code are clamped and rounded just like dragged ones: -5 becomes 0 and 2.4
    // becomes 2.
    s->setValue(-5);
    EXPECT_EQ(s->value(), 0);
    s->setValue(2.4f);
    EXPECT_EQ(s->value(), 2);
    s->setValue(2.2f); // rounds to the same value: no event
    // The number of events during the long drag is left open, so the list is checked from its two
    // ends.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 4);
    // The last two events must be the 0 and the 2 set above. An event for 2.2 would push the 0 out
    // of this place.
    EXPECT_EQ(seen[seen.size() - 2], 0);
    EXPECT_EQ(seen.back(), 2);
    for (float v : seen)
        EXPECT_EQ(v, std::round(v));

    s->interactable = false;
    // x = 560 would mean 20 / 200 * 10 = 1, so a value still at 2 proves the drag was ignored.
    world.drag({560, 360}, {560, 360}, 1);
    EXPECT_EQ(s->value(), 2);
}

TEST_F(UIInput, ToggleFlipsOnEachClickAndShowsItsCheckmark) {
    GameObject* canvas = makeCanvas();
    GameObject* go = makeWidget("angle0", canvas, {0.5f, 0.5f}, {0, 0}, {40, 40});
    go->AddComponent<Image>();
    GameObject* mark = makeWidget("Checkmark", go, {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto* markImage = mark->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->graphic = "Checkmark";
    std::vector<bool> seen;
    t->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    world.step();
    // The toggle starts off and hides its mark by disabling the Image; the mark's object stays
    // active.
    EXPECT_FALSE(markImage->enabled());

    EXPECT_TRUE(world.click("angle0"));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(markImage->enabled());
    EXPECT_TRUE(world.click("Checkmark")) << "the check mark belongs to the toggle";
    EXPECT_FALSE(t->isOn());
    // Changes the state without calling the handlers, so the list still holds just the two clicks.
    t->setIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UIInput, ScrollbarAndScrollViewMoveTheList) {
    GameObject* canvas = makeCanvas();
    GameObject* view = makeWidget("view", canvas, {0.5f, 0.5f}, {0, 0}, {200, 300});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    GameObject* content = makeWidget("ScenarioButtonsContent", view, {0.5f, 1}, {0, 0}, {200, 0});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    // The content grows to its ten rows of 100, 1000 high in a view of 300, which leaves 700 to
    // scroll.
    list->fitToContent = true;
    list->childControlWidth = true;
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
        makeButton("scenario" + std::to_string(i), content, {0, 0}, {200, 100}, &clicks);
    GameObject* barGo = makeWidget("ms2Scrollbar", view, {1, 0.5f}, {10, 0}, {20, 300});
    barGo->AddComponent<Image>();
    GameObject* handle = makeWidget("Handle", barGo, {0, 0}, {0, 0}, {0, 0});
    // Stretches the handle across the bar's width and leaves its vertical extent to the Scrollbar.
    handle->GetComponent<RectTransform>()->anchorMax = {1, 0};
    handle->AddComponent<Image>();
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->handleRect = "Handle";
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = "ScenarioButtonsContent";
    sr->verticalScrollbar = "ms2Scrollbar";
    world.step();

    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
    // The visible part of the list: 300 / 1000.
    EXPECT_NEAR(bar->size, 0.3f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1, 1e-4f);
    // Rows below the view's bottom are clipped: not pressable.
    EXPECT_TRUE(world.click("scenario2"));
    // Row 5 begins 500 below the top of the content, past the view's 300, while row 2 ends exactly
    // at it.
    EXPECT_FALSE(world.click("scenario5"));

    // A drag that starts on a row scrolls the list and clicks nothing.
    Vector2 row0 = center(GameObject::Find("scenario0"));
    // 350 upwards is half of the 700 that can be scrolled, so the position goes from 1 at the top
    // to 0.5.
    world.drag(row0, row0 + Vector2(0, 350), 5);
    // The one click is the earlier press on scenario2.
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // The bar is compared after one more frame, which gives it time to follow the content.
    world.step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    // Past the end the content stops at its bottom.
    world.drag(row0, row0 + Vector2(0, 2000), 4);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-3f);

    // Scrolling back to the start through the bar, as the menu does on entry (value 1).
    bar->setValue(1);
    world.step();
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-3f);
    // The first row was scrolled out of the view and clipped; a click reaching it shows that the
    // content really moved back.
    EXPECT_TRUE(world.click("scenario0"));
}
