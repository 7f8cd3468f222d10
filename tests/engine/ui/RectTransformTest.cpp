/*
 * Checks where widgets end up on screen: anchors, pivots and canvas scale first, then nesting,
 * scaling and turning, and last the layout groups. The table test writes a case into a fresh
 * canvas and compares the resulting rectangle; the other tests build small widget trees by hand
 * and compare worked-out rectangles. No world step lies between setting a widget up and reading
 * its rectangle, so the placement has to follow from the current fields.
 */
#include "UITestSupport.h"

using namespace velmora;
using namespace velmora::uitest;

namespace {

// Anchors are fractions of the parent and the pivot a fraction of the widget itself; pos and size
// are reference pixels, and expected is measured from the screen's bottom left.
struct RectCase {
    const char* what;
    int screenW, screenH;
    // With both anchors on one point, size is the widget's own size; with the anchors apart it is
    // added to the span between them. The bottom edge band spans 1280 and has -100, so it is 1180
    // wide and starts at 640 - 590 = 50.
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected; // screen pixels
    // False gives the half and half match, the geometric mean of the two ratios: 2560 x 720 has
    // the ratios 2 and 1 and scales by sqrt(2 * 1) = 1.414.
    bool expand = false;
};

// Reference 1280 x 720, matching width and height half and half.
const RectCase kRectCases[] = {
    {"centred, screen 1.5x",
     1920,
     1080,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {885, 502.5f, 150, 75}},
    {"top right corner, inset",
     1920,
     1080,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {200, 40},
     {1605, 990, 300, 60}},
    {"stretched with margins",
     1920,
     1080,
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -20},
     {15, 15, 1890, 1050}},
    {"bottom edge band", 1280, 720, {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-100, 60}, {50, 5, 1180, 60}},
    {"pivot off centre", 1280, 720, {.5f, .5f}, {.5f, .5f}, {0, 1}, {10, 10}, {100, 40}, {650, 330, 100, 40}},
    {"wide screen: sqrt 2 scale",
     2560,
     720,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {1280 - 70.710678f, 360 - 70.710678f, 141.421356f, 141.421356f}},
    {"half size screen", 640, 360, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100}, {10, 300, 100, 50}},
    // Expand: the smaller ratio, so the whole reference box fits and the spare room goes to the edges.
    {"expand, wide phone: height ratio 1.5",
     2340,
     1080,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {1095, 502.5f, 150, 75},
     true},
    {"expand, tall screen: width ratio 1, corner at the top",
     1280,
     1440,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {200, 40},
     {1070, 1380, 200, 40},
     true},
    {"expand, both ratios equal",
     1920,
     1080,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {200, 40},
     {1605, 990, 300, 60},
     true},
    {"expand, smaller than the reference",
     640,
     720,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 10},
     {100, 100},
     {5, 5, 50, 50},
     true},
};

// A hundredth of a pixel is left for float rounding. The case's name goes into the message because
// one loop runs the whole table.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class RectLayout : public UITest {};

} // namespace

TEST_F(RectLayout, AnchorsPivotsAndCanvasScale) {
    for (const RectCase& c : kRectCases) {
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        GameObject* canvas = makeCanvas();
        canvas->GetComponent<Canvas>()->expand = c.expand;
        GameObject* w = GameObject::Create("w", canvas);
        auto* rt = w->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        expectRect(rt->screenRect(), c.expected, c.what);
        Destroy(canvas);
        world.step();
    }
}

TEST_F(RectLayout, NestedScaledAndTurnedWidgets) {
    Screen::width = 1920;
    Screen::height = 1080;
    GameObject* canvas = makeCanvas();
    GameObject* panel = makeWidget("panel", canvas, {0, 0}, {100, 100}, {400, 200});
    GameObject* child = GameObject::Create("child", panel);
    auto* crt = child->AddComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {0.5f, 1};
    crt->pivot = {0.5f, 0};
    crt->anchoredPosition = {0, 10};
    crt->sizeDelta = {50, 50};
    // Scale 1.5 puts the panel at (150, 150), 600 x 300. The child's anchor is the middle of its
    // top edge, (450, 450); 15 pixels up and half of 75 to the left give (412.5, 465).
    expectRect(crt->screenRect(), {412.5f, 465, 75, 75}, "child above its parent's top edge");
    // In reference pixels, without the canvas scale: 400 / 2 - 25 = 175 across and 200 + 10 = 210
    // up.
    expectRect(crt->rect(), {175, 210, 50, 50}, "rect relative to the parent's bottom left");

    // Halving the parent through either scale halves the child about the parent's pivot.
    GameObject* box = makeWidget("box", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* fill = GameObject::Create("fill", box);
    // Stretched, the fill takes exactly the box's rectangle, so it shows the parent's scale while
    // having none of its own.
    fill->AddComponent<RectTransform>()->stretch();
    box->GetComponent<RectTransform>()->localScale = {0.5f, 0.5f, 1};
    // Unscaled, the box is 600 x 300 around (960, 540); half of that around the same centre starts
    // at (810, 465).
    expectRect(fill->GetComponent<RectTransform>()->screenRect(), {810, 465, 300, 150},
               "RectTransform scale");
    // Left at a half, this scale would still shrink the box, and the next check could not tell
    // which of the two did it.
    box->GetComponent<RectTransform>()->localScale = {1, 1, 1};
    box->transform.setLocalScale({0.5f, 0.5f, 1});
    expectRect(fill->GetComponent<RectTransform>()->screenRect(), {810, 465, 300, 150}, "Transform scale");
    box->transform.setLocalScale({0, 0, 0});
    // A zero scale must collapse the width to exactly zero, hence no tolerance.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->screenRect().width, 0);

    // A quarter turn about z swaps the bounding box's sides; the transform's position moves it.
    GameObject* arrow = makeWidget("arrow", canvas, {0.5f, 0.5f}, {0, 0}, {100, 50});
    arrow->transform.setLocalEulerAngles({0, 0, 90});
    // Turned about its centre, 150 x 75 becomes 75 x 150 and starts at 960 - 37.5 and 540 - 75.
    expectRect(arrow->GetComponent<RectTransform>()->screenRect(), {922.5f, 465, 75, 150}, "turned");
    arrow->transform.setLocalEulerAngles({0, 0, 0});
    // The offset is in reference pixels: 20 becomes 30 on screen and moves the left edge from 885
    // to 915.
    arrow->transform.setLocalPosition({20, 0, 0});
    expectRect(arrow->GetComponent<RectTransform>()->screenRect(), {915, 502.5f, 150, 75},
               "moved by the transform");
}

TEST_F(RectLayout, ObjectWithoutRectTransformFillsItsParent) {
    GameObject* canvas = makeCanvas();
    GameObject* panel = makeWidget("panel", canvas, {0, 0}, {0, 0}, {300, 200});
    GameObject* group = GameObject::Create("group", panel);
    // The group has no rectangle of its own, so its placement is the panel's whole 300 x 200.
    expectRect(RectTransform::placementOf(*group).screenBounds(), {0, 0, 300, 200}, "plain child");
}

TEST_F(RectLayout, ListAndGridGroupsPlaceActiveChildren) {
    GameObject* canvas = makeCanvas();
    GameObject* list = makeWidget("list", canvas, {0, 1}, {0, 0}, {300, 400});
    list->GetComponent<RectTransform>()->pivot = {0, 1};
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 20, 0};
    v->spacing = 5;
    // The rows' own width of 50 gives way to the list's 300 less 10 on either side, 280; their
    // height of 40 stays.
    v->childControlWidth = true;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(makeWidget("row" + std::to_string(i), list, {0.5f, 0.5f}, {0, 0}, {50, 40}));
    rows[1]->SetActive(false); // hidden rows take no room

    // The list's top left is the screen's (0, 720).
    expectRect(rows[0]->GetComponent<RectTransform>()->screenRect(), {10, 660, 280, 40}, "first row");
    // The first row's bottom is at 720 - 20 - 40 = 660; a gap of 5 and a height of 40 below it
    // give 615, the place row 1 would have had.
    expectRect(rows[2]->GetComponent<RectTransform>()->screenRect(), {10, 615, 280, 40}, "next shown row");
    expectRect(rows[3]->GetComponent<RectTransform>()->screenRect(), {10, 570, 280, 40}, "last row");

    // Fitting the content: the list is as tall as its rows.
    v->fitToContent = true;
    // The 150 replaces the 400 the list was made with: top padding, three shown rows and the two
    // gaps between them.
    EXPECT_NEAR(list->GetComponent<RectTransform>()->size().y, 20 + 3 * 40 + 2 * 5, 0.01f);

    GameObject* grid = makeWidget("grid", canvas, {0, 0}, {0, 0}, {330, 400});
    grid->GetComponent<RectTransform>()->pivot = {0, 0};
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(makeWidget("cell" + std::to_string(i), grid, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    // Three cells and two gaps need 320 of the 330; a fourth column would need 430.
    EXPECT_EQ(g->columnCount(330), 3);
    expectRect(cells[0]->GetComponent<RectTransform>()->screenRect(), {0, 350, 100, 50}, "cell 0");
    expectRect(cells[2]->GetComponent<RectTransform>()->screenRect(), {220, 350, 100, 50}, "cell 2");
    // Index 4 with three columns is the second row's second cell: x is 100 + 10, y is 400 - 50 -
    // 10 - 50 = 290. The cell size replaces the widget's own 1 x 1.
    expectRect(cells[4]->GetComponent<RectTransform>()->screenRect(), {110, 290, 100, 50},
               "cell 4, second row");

    GameObject* bar = makeWidget("bar", canvas, {0.5f, 0}, {0, 0}, {400, 60});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    // Centring works on both axes: a, 40 high, starts at 10 and b, 20 high, at 20, both around the
    // bar's middle at 30.
    h->childAlignment = TextAnchor::MiddleCenter;
    GameObject* a = makeWidget("a", bar, {0.5f, 0.5f}, {0, 0}, {100, 40});
    GameObject* b = makeWidget("b", bar, {0.5f, 0.5f}, {0, 0}, {60, 20});
    // 180 wide in all, centred in the bar (440 to 840 across, 0 to 60 up).
    expectRect(a->GetComponent<RectTransform>()->screenRect(), {550, 10, 100, 40}, "a");
    expectRect(b->GetComponent<RectTransform>()->screenRect(), {670, 20, 60, 20}, "b");
}
