/*
 * Draws UILine components in a headless scene and checks the triangles that come out: corners,
 * dashes, width scaling, batching and loading from a layout. makeLine puts a line on a new canvas,
 * and draw collects the scene into a UIDrawList. The helpers area and covered then measure that
 * list, so a test can check the shape as well as the vertex count. Because draw takes in the whole
 * scene, a test that draws several lines destroys the old canvas and steps the world before making
 * the next.
 */
#include "UITestSupport.h"

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILayout.h"

#include <cmath>

using namespace velmora;
using namespace velmora::uitest;

namespace {

// Half the cross product of two edges; abs makes the result the same for either winding.
float triangleArea(Vector2 p, Vector2 q, Vector2 r) {
    return std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
}

// Overlaps count twice and gaps count as nothing, so either one shifts the sum away from length
// times width.
float area(const UIDrawList& list) {
    float a = 0;
    // Written as i + 2 < size because size() - 2 is unsigned and would wrap on an empty list.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3)
        a += triangleArea(list.vertices[list.indices[i]].pos, list.vertices[list.indices[i + 1]].pos,
                          list.vertices[list.indices[i + 2]].pos);
    return a;
}

// A point is inside a triangle when the three triangles it forms with the edges add up to the
// whole. For (0,0), (2,0), (0,2) with area 2, the point (0.5, 0.5) gives 1 + 0.5 + 0.5 = 2, while
// (2, 2) gives 6.
bool covered(const UIDrawList& list, Vector2 s) {
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vector2 p = list.vertices[list.indices[i]].pos, q = list.vertices[list.indices[i + 1]].pos,
                r = list.vertices[list.indices[i + 2]].pos;
        float whole = triangleArea(p, q, r);
        // Triangles collapsed to a line are skipped, as points on that line would pass the sum.
        if (whole > 1e-6f &&
            std::abs(triangleArea(s, q, r) + triangleArea(p, s, r) + triangleArea(p, q, s) - whole) < 1e-3f)
            return true;
    }
    return false;
}

class Lines : public UITest {
  protected:
    // A line over a 100 x 100 rectangle whose bottom left is at screen (100, 100).
    UILine* makeLine(std::vector<Vector2> points, float width, float dash = 0, float gap = 0) {
        // Replaces the pointer from an earlier call, so the old canvas must be destroyed before
        // calling again.
        canvas = makeCanvas();
        GameObject* go = makeWidget("plot", canvas, {0, 0}, {100, 100}, {100, 100});
        go->GetComponent<RectTransform>()->pivot = {0, 0};
        auto* line = go->AddComponent<UILine>();
        // Points are fractions of the rectangle: at scale 1, (1, 0.5) lands on screen (200, 150).
        line->points = std::move(points);
        line->width = width;
        line->dash = dash;
        line->gap = gap;
        return line;
    }
    UIDrawList draw() {
        UIDrawList list;
        list.buildFromScene();
        return list;
    }
    GameObject* canvas = nullptr;
};

} // namespace

TEST_F(Lines, ARightAngleBendIsMitredWithoutAGap) {
    makeLine({{0, 0}, {1, 0}, {1, 1}}, 10);
    UIDrawList list = draw();
    ASSERT_EQ(list.vertices.size(), 8u) << "two quads";
    // The first quad's end is the second's start: one mitred pair shared at the corner.
    EXPECT_EQ(list.vertices[2].pos, list.vertices[5].pos);
    EXPECT_EQ(list.vertices[3].pos, list.vertices[4].pos);
    EXPECT_NEAR(list.vertices[3].pos.x, 205, 1e-3f) << "outer corner of the miter";
    EXPECT_NEAR(list.vertices[3].pos.y, 95, 1e-3f);
    EXPECT_NEAR(list.vertices[2].pos.x, 195, 1e-3f) << "inner corner";
    EXPECT_NEAR(list.vertices[2].pos.y, 105, 1e-3f);
    // The miter keeps the area: the first leg's edges are 105 and 95 long, 100 on average, times
    // the width of 10.
    EXPECT_NEAR(area(list), 2 * 100 * 10, 0.05f);

    struct Probe {
        const char* what;
        Vector2 at;
        bool inside;
    };
    // The probes sit about one pixel either side of the expected outline. The last one shows that
    // the line does not extend past its first point.
    const Probe probes[] = {
        {"outer corner", {204, 96}, true},        {"inner corner", {196, 104}, true},
        {"along the first leg", {150, 97}, true}, {"along the second leg", {203, 150}, true},
        {"beyond the width", {150, 106}, false},  {"beyond the miter", {206, 94}, false},
        {"start is square", {99, 100}, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(covered(list, p.at), p.inside) << p.what;
}

TEST_F(Lines, WidthIsInReferencePixelsAndScalesWithTheCanvas) {
    struct Case {
        int screenW, screenH;
        float width, expectedScreen;
    };
    // The scale is the screen size over the 1280 x 720 reference: 1920 / 1280 = 1.5 turns 6 into
    // 9, and 640 / 1280 = 0.5 turns 2 into 1.
    for (Case c : {Case{1280, 720, 6, 6}, Case{1920, 1080, 6, 9}, Case{640, 360, 2, 1}}) {
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        makeLine({{0, 0.5f}, {1, 0.5f}}, c.width);
        UIDrawList list = draw();
        ASSERT_EQ(list.vertices.size(), 4u);
        // The line is horizontal, so its height on screen is its width.
        float lo = 1e9f, hi = -1e9f;
        for (const UIVertex& v : list.vertices) {
            lo = std::min(lo, v.pos.y);
            hi = std::max(hi, v.pos.y);
        }
        EXPECT_NEAR(hi - lo, c.expectedScreen, 1e-3f) << c.screenW << "x" << c.screenH;
        Destroy(canvas);
        world.step();
    }
}

TEST_F(Lines, DashesCutTheLineAndKeepTheirCorners) {
    struct Case {
        const char* what;
        std::vector<Vector2> points;
        float dash, gap;
        size_t pieces;
        float area; // width 10
    };
    // A gap of 0 with a dash set means a gap as long as the dash: 10 on and 10 off over 100 gives
    // 5 pieces. With 10 and 30, dashes start at 0, 40 and 80. With 50 and 50 the next dash would
    // start at the very end, so none is added. Pieces are quads, so one dash of 150 around the
    // corner counts as 2.
    const Case cases[] = {
        {"solid", {{0, 0}, {1, 0}}, 0, 0, 1, 1000},
        {"even dashes", {{0, 0}, {1, 0}}, 10, 0, 5, 5 * 100},
        {"short dashes, long gaps", {{0, 0}, {1, 0}}, 10, 30, 3, 3 * 100},
        {"a dash ending exactly at the end", {{0, 0}, {1, 0}}, 50, 50, 1, 500},
        {"a dash across the corner keeps its miter", {{0, 0}, {1, 0}, {1, 1}}, 150, 50, 2, 1500},
    };
    for (const Case& c : cases) {
        makeLine(c.points, 10, c.dash, c.gap);
        UIDrawList list = draw();
        EXPECT_EQ(list.vertices.size(), 4 * c.pieces) << c.what;
        EXPECT_NEAR(area(list), c.area, 0.1f) << c.what;
        Destroy(canvas);
        world.step();
    }
}

TEST_F(Lines, SharpTurnsAndDensePlotsStayInsideTheirBand) {
    // A hairpin is bevelled: no miter spike far past the turn.
    makeLine({{0, 0}, {1, 0}, {0, 0.05f}}, 10);
    UIDrawList list = draw();
    ASSERT_FALSE(list.vertices.empty());
    // The corner is at x = 200 and half the width is 5. A full miter here would reach about 200
    // pixels past the corner.
    for (const UIVertex& v : list.vertices)
        EXPECT_LE(v.pos.x, 200 + 5 + 1e-3f);
    Destroy(canvas);
    world.step();

    // A turn of about 166 degrees: bevelled, and the triangle fills the outside of the turn.
    makeLine({{0, 0}, {1, 0}, {0.2f, 0.2f}}, 10);
    list = draw();
    // A quad for each leg and one triangle of 3 vertices for the bevel. The probe below lies just
    // past the square ends of both legs, where only that triangle can cover it.
    EXPECT_EQ(list.vertices.size(), 4u + 3u + 4u);
    EXPECT_TRUE(covered(list, {200.3f, 100})) << "the outer side of the turn is filled";
    for (const UIVertex& v : list.vertices)
        EXPECT_LE(v.pos.x, 200 + 5 + 1e-3f);
    Destroy(canvas);
    world.step();

    // A speed plot of 600 points (with repeats, as a stopped train gives).
    std::vector<Vector2> pts;
    // Integer division gives each point twice, so there are 300 distinct points and 299 segments.
    // Repeats must add no quad, and turns this gentle no bevel triangle.
    for (int i = 0; i < 600; ++i)
        pts.push_back({float(i / 2) / 299.0f, 0.5f + 0.45f * std::sin(float(i / 2) * 0.07f)});
    makeLine(pts, 3);
    list = draw();
    EXPECT_EQ(list.vertices.size(), 4u * 299u);
    EXPECT_EQ(list.stats.drawCalls, 1u);
    for (const UIVertex& v : list.vertices) {
        // The curve runs from 0.05 to 0.95 of the height; 1.5 is half the width and 0.5 leaves
        // room for miters.
        EXPECT_GE(v.pos.y, 100 + 0.05f * 100 - 1.5f - 0.5f);
        EXPECT_LE(v.pos.y, 100 + 0.95f * 100 + 1.5f + 0.5f);
    }
}

TEST_F(Lines, BatchWithRectanglesAndLetPressesThrough) {
    int clicks = 0;
    canvas = makeCanvas();
    makeButton("under", canvas, {0, 0}, {1280, 720}, &clicks);
    // The line above the button: drawn after it, yet the press reaches the button.
    auto* line = makeWidget("plot", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400})->AddComponent<UILine>();
    line->points = {{0, 0}, {1, 1}};
    line->width = 20;
    UIDrawList list = draw();
    EXPECT_EQ(list.stats.drawCalls, 1u) << "the line uses the atlas's white block";
    // One quad for the button's image and one for the line's single segment.
    EXPECT_EQ(list.stats.quads, 2u);
    EXPECT_FALSE(line->raycastTarget);
    world.pointerDown({150, 150});
    world.step();
    world.pointerUp({150, 150});
    world.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Lines, FromALayout) {
    std::string error;
    ASSERT_NE(UILayout::load(R"({ "name": "C", "canvas": {}, "children": [
        { "name": "speedPlot", "rect": { "size": [400, 200] },
          "line": { "width": 3, "points": [[0, 0], [0.5, 1], [1, 0.25]], "dash": 6, "gap": 4,
                    "color": [134, 255, 0] } } ] })",
                             nullptr, &error),
              nullptr)
        << error;
    auto* line = GameObject::Find("speedPlot")->GetComponent<UILine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points, (std::vector<Vector2>{{0, 0}, {0.5f, 1}, {1, 0.25f}}));
    EXPECT_EQ(line->width, 3);
    EXPECT_EQ(line->dash, 6);
    EXPECT_EQ(line->gap, 4);
    EXPECT_EQ(line->color, Color::bytes(134, 255, 0));
    // The layout does not mention raycastTarget, so this is the default for a line.
    EXPECT_FALSE(line->raycastTarget);

    for (auto [bad, expected] :
         {std::pair{R"({ "name": "a", "line": { "points": [[0, 0], [1]] } })",
                    "\"points\" must be a list of [x, y] pairs"},
          std::pair{R"({ "name": "a", "line": { "width": -1 } })", "\"width\" cannot be negative"},
          std::pair{R"({ "name": "a", "line": { "colour": [1, 2, 3] } })",
                    "unknown key \"colour\" in \"line\""}}) {
        // The same error string is reused, so each failed load has to put its own message there.
        EXPECT_EQ(UILayout::load(bad, nullptr, &error), nullptr) << bad;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}
