#include "UITestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/gl/UIRenderSystemGL.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>

using namespace velmora;
using namespace velmora::uitest;

namespace {

// Twice the signed area of a polygon: the area the fills cover.
float area(const UIDrawList& list) {
    float a = 0;
    // Three indices make a triangle. The bound i + 2 keeps an empty list out of the loop.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vector2 p = list.vertices[list.indices[i]].pos, q = list.vertices[list.indices[i + 1]].pos,
                r = list.vertices[list.indices[i + 2]].pos;
        // The absolute value makes winding irrelevant, and overlapping triangles are counted
        // twice, so a fill that drew a part double would show as too large a share.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// A negative expectedShare means there is no exact figure to compare with, and the test then asks
// for a lower bound.
struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    float expectedShare;
};

// Radial amounts are turns measured in a square that is then stretched to the rectangle. An eighth
// of a turn between an edge's middle and a corner cuts off exactly 1/8 of the area, but 0.3 of a
// turn is 108 degrees and ends between such points, so its share is not exactly 0.3.
const FillCase kFills[] = {
    {FillMethod::Horizontal, 0, 0.5f, 0.5f},    {FillMethod::Horizontal, 1, 0.25f, 0.25f},
    {FillMethod::Vertical, 0, 0.75f, 0.75f},    {FillMethod::Radial360, 0, 0.5f, 0.5f},
    {FillMethod::Radial360, 2, 0.125f, 0.125f}, {FillMethod::Radial360, 1, 0.3f, -1},
    {FillMethod::Radial360, 3, 1.0f, 1.0f},     {FillMethod::Horizontal, 0, 0.0f, 0.0f},
};

class UIDraw : public UITest {};

} // namespace

TEST_F(UIDraw, FillsCoverTheirShareOfTheRectangle) {
    GameObject* canvas = makeCanvas();
    auto* im =
        makeWidget("LevelProgressInner", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100})->AddComponent<Image>();
    im->filled = true;
    for (const FillCase& c : kFills) {
        im->fillMethod = c.method;
        im->fillOrigin = c.origin;
        im->fillAmount = c.amount;
        UIDrawList list;
        list.buildFromScene();
        // Dividing by the widget's own size treats one canvas unit as one pixel of the draw list.
        float share = area(list) / (200 * 100);
        if (c.expectedShare >= 0)
            EXPECT_NEAR(share, c.expectedShare, 1e-3f)
                << int(c.method) << " origin " << c.origin << " " << c.amount;
        else // radial shares of a non-square rectangle follow the square's angles, not the area
            EXPECT_GT(share, 0.2f);
    }
}

TEST_F(UIDraw, TextAndRectanglesBatchIntoFewDrawCalls) {
    GameObject* canvas = makeCanvas();
    for (int i = 0; i < 10; ++i) {
        // Rows are 40 apart and 36 high, so none overlaps its neighbour.
        GameObject* row =
            makeWidget("row" + std::to_string(i), canvas, {0.5f, 1}, {0, -40.0f * i - 20}, {400, 36});
        row->AddComponent<Image>()->color = Color::bytes(20, 20, 20, 200);
        GameObject* label = makeWidget("label" + std::to_string(i), row, {0.5f, 0.5f}, {0, 0}, {380, 36});
        auto* t = label->AddComponent<Text>();
        t->text = "Станция " + std::to_string(i);
        t->font = "PRST";
    }
    UIDrawList list;
    list.buildFromScene();
    // Seven letters and one digit make eight glyphs a row. With the ten row images that gives the
    // 90 quads expected next.
    EXPECT_EQ(list.stats.glyphs, 10u * 8u); // "Станция N" without its blank
    EXPECT_EQ(list.stats.quads, 10u + 80u);
    EXPECT_EQ(list.stats.drawCalls, 1u) << "rectangles and glyphs share the atlas page";

    // A sprite between them costs a texture switch each way.
    auto sprite = std::make_shared<Texture>();
    sprite->width = sprite->height = 2;
    // 2 x 2 pixels of four bytes each: 16 bytes, opaque white.
    sprite->pixels.assign(16, 255);
    GameObject::Find("row3")->GetComponent<Image>()->sprite = sprite;
    // The same list is built again, so its counters must start from zero each time. Now the rows
    // before row3, the sprite itself and everything after it form three batches.
    list.buildFromScene();
    EXPECT_EQ(list.stats.drawCalls, 3u);

    // Hidden things draw nothing.
    canvas->GetComponent<Canvas>()->setEnabled(false);
    list.buildFromScene();
    EXPECT_EQ(list.stats.quads, 0u);
}

TEST_F(UIDraw, OnGUIButtonsAnswerTheScriptedPointerHeadless) {
    struct Panel : Component {
        int web = 0, local = 0;
        bool enabledControls = true;
        void OnGUI() override {
            // GUI::enabled is static state shared by all OnGUI code, so the panel sets it at the
            // start of every pass.
            GUI::enabled = enabledControls;
            // Unity-style rectangles from the top left: (x, y, w, h).
            if (GUI::Button({12, 144, 344, 144}, "Asset 0from web")) ++web;
            if (GUI::Button({12, 360, 344, 144}, "Asset 0from local")) ++local;
            GUI::Label({0, 600, 400, 100}, "0\nStatus:");
        }
    };
    auto* panel = GameObject::Create("WrapperClass")->AddComponent<Panel>();
    // One step runs an OnGUI pass, which fills lastPass in call order: two buttons, then the
    // label.
    world.step();
    ASSERT_EQ(GUI::lastPass().size(), 3u);
    EXPECT_EQ(GUI::lastPass()[0].text, "Asset 0from web");

    // (100, 200) from the top left is (100, 520) from the bottom left on a 720 high screen.
    world.pointerDown({100, 520});
    world.step();
    // Pressing alone does not count; the button answers on release.
    EXPECT_EQ(panel->web, 0);
    world.pointerUp({100, 520});
    world.step();
    EXPECT_EQ(panel->web, 1);
    EXPECT_EQ(panel->local, 0);

    // Pressed on one button and released on the other: neither.
    world.pointerDown({100, 520});
    world.step();
    // 300 from the bottom is 420 from the top, inside the second button, which spans 360 to 504.
    world.pointerUp({100, 300});
    world.step();
    // The sum is still the one click from before, so neither counter moved.
    EXPECT_EQ(panel->web + panel->local, 1);

    panel->enabledControls = false;
    world.pointerDown({100, 300});
    world.step();
    world.pointerUp({100, 300});
    world.step();
    EXPECT_EQ(panel->local, 0);
    EXPECT_FALSE(GUI::lastPass()[1].enabled);
}

TEST_F(UIDraw, OnGUITextFieldTakesTypedTextOnceFocused) {
    struct Form : Component {
        std::string name = "Иван";
        void OnGUI() override { name = GUI::TextField({10, 10, 200, 30}, name, 6); }
    };
    auto* form = GameObject::Create("Form")->AddComponent<Form>();
    world.step();
    GUI::typeText("x"); // no focus yet: dropped
    world.step();
    EXPECT_EQ(form->name, "Иван");
    // 20 below the top edge falls inside the field, which spans 10 to 40.
    world.pointerDown({50, 720 - 20});
    world.step();
    world.pointerUp({50, 720 - 20});
    GUI::typeText("ёжик");
    world.step();
    // Four letters were there and the limit is six, so two of the four typed ones fit. The limit
    // counts letters, as each of these takes two bytes.
    EXPECT_EQ(form->name, "Иванёж") << "cut at six letters";
    // No step follows, yet name changes only inside OnGUI, so the test relies on pressKey to run
    // the pass itself.
    world.pressKey(KeyCode::Backspace);
    EXPECT_EQ(form->name, "Иванё");
}

// ---------------------------------------------------------------- drawn with GL, offscreen

class UIDrawGL : public UITest {
  protected:
    std::unique_ptr<Window> platform;
    void SetUp() override {
        WindowConfig cfg;
        cfg.mode = WindowMode::Offscreen;
        cfg.width = 320;
        cfg.height = 240;
        platform = Window::create(cfg);
        // Skipping here keeps the test body from running, but TearDown still follows and has to
        // cope with a null platform.
        if (!platform || !platform->hasGL()) GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    // The UI's GL objects go while their context is still there.
    void TearDown() override {
        Engine::shutdown();
        platform.reset();
    }
    // Black everywhere, so that any pixel dark() rejects was drawn by the UI.
    static void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<uint8_t> read() {
        Texture frame;
        EXPECT_TRUE(platform->captureFrame(frame));
        return frame.pixels;
    }
    static bool dark(const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }
};

TEST_F(UIDrawGL, TextAndHalfFilledImageLandWhereTheirRectanglesAre) {
    ASSERT_TRUE(installUIRendererGL());
    GameObject* canvas = makeCanvas();
    // With the reference equal to the window size, one canvas unit is one pixel and the ranges
    // below can be read straight off the widgets.
    canvas->GetComponent<Canvas>()->referenceResolution = {320, 240};
    // Text in the upper half, left; a half-filled bar in the lower half, right.
    GameObject* label = makeWidget("trainSpeedText", canvas, {0, 1}, {10, -10}, {140, 60});
    auto* t = label->AddComponent<Text>();
    t->text = "ЖДЁМ 88";
    t->font = "TallLean";
    t->fontSize = 28;
    t->color = Color::white();
    GameObject* bar = makeWidget("bar", canvas, {1, 0}, {-10, 10}, {100, 40});
    auto* im = bar->AddComponent<Image>();
    im->color = Color::bytes(255, 0, 0);
    im->filled = true;
    im->fillMethod = FillMethod::Horizontal;
    im->fillAmount = 0.5f;

    clear();
    world.step(); // the engine's render step draws the canvases
    auto px = read();
    // Rows are 320 pixels of four bytes, starting at the bottom: (220, 30) is byte (30 * 320 +
    // 220) * 4 = 39280.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 320 + x) * 4]; };

    // Text: bright pixels inside its rectangle (x 10-150, y 170-230), none elsewhere above y 120.
    int inside = 0, outside = 0;
    for (int y = 120; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            bool lit = !dark(at(x, y));
            bool in = x >= 10 && x < 150 && y >= 170 && y < 230;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);

    // The bar spans x 210-310, y 10-50; red covers its left half.
    int red = 0, total = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 210; x < 310; ++x) {
            ++total;
            const uint8_t* p = at(x, y);
            red += p[0] > 200 && p[1] < 40 && p[2] < 40;
        }
    // The bar has 100 x 40 = 4000 pixels. The tolerance lets the red count lie between 1880 and
    // 2120, which leaves room for a blended edge.
    EXPECT_NEAR(double(red) / total, 0.5, 0.03);
    EXPECT_GT(at(220, 30)[0], 200);
    EXPECT_TRUE(dark(at(300, 30)));

    auto* sys = Engine::instance().system<UIRenderSystemGL>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->canvasList().stats.drawCalls, 1u);
    // Four letters and two digits; the blank adds none.
    EXPECT_GE(sys->canvasList().stats.glyphs, 6u);
}

TEST_F(UIDrawGL, OnGUIButtonDrawnByImGuiAndClickable) {
    ASSERT_TRUE(installUIRendererGL());
    struct Panel : Component {
        int clicks = 0;
        void OnGUI() override {
            if (GUI::Button({20, 20, 120, 60}, "Delete Asset 0")) ++clicks;
        }
    };
    auto* panel = GameObject::Create("WrapperClass")->AddComponent<Panel>();
    clear();
    world.step();
    // Cleared again so that the pixels read back come from the second frame alone.
    clear();
    world.step();
    auto px = read();
    // The button's face is drawn (top left origin 20,20 -> bottom left y 160-220).
    const uint8_t* mid = &px[(static_cast<size_t>(240 - 50) * 320 + 80) * 4];
    EXPECT_FALSE(dark(mid));
    const uint8_t* away = &px[(static_cast<size_t>(20) * 320 + 300) * 4];
    EXPECT_TRUE(dark(away));
    // Move, press and release each get a frame of their own, because ImGui works out hovering and
    // pressing frame by frame.
    world.pointerMove({80, 190});
    world.step();
    world.pointerDown({80, 190});
    world.step();
    world.pointerUp({80, 190});
    world.step();
    // One more frame gives a late click time to arrive, and the exact count of 1 shows that it is
    // not reported twice.
    world.step();
    EXPECT_EQ(panel->clicks, 1);

    // Typed text reaches the OnGUI fields through the window's text listeners.
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "жд");
    // SDL_PushEvent returns 1 when the event was queued; 0 would mean it was filtered out.
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
    platform->pumpEvents();
    EXPECT_EQ(GUI::takeTypedText(), "жд");
}

TEST(UIBootstrap, StartedEngineDrawsCanvasesAfterThe3DFrame) {
    TempDataHome home;
    // Ends any engine left running by earlier tests before startEngine builds its own.
    Engine::shutdown();
    registerUIWithBootstrap(); // again: once is enough, the list stays as it was
    registerUIWithBootstrap();
    EngineOptions o;
    o.offscreen = true;
    o.width = 320;
    o.height = 240;
    if (!startEngine(o)) GTEST_SKIP() << "no offscreen GL context on this machine";
    Engine& e = Engine::instance();
    ASSERT_NE(e.system<UISystem>(), nullptr);
    ASSERT_NE(e.system<UIRenderSystemGL>(), nullptr);
    EXPECT_TRUE(e.system<UISystem>()->guiDrawnByRenderer);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("panel", canvas);
    panel->AddComponent<RectTransform>()->place({0, 0}, {0, 0}, {640, 360}); // the lower left quarter
    panel->AddComponent<Image>()->color = Color::bytes(0, 0, 255);
    e.tick(1 / 30.0f);
    Texture frame;
    // Without a captured frame the pixel lookups below would index an empty buffer.
    ASSERT_TRUE(captureFrame(frame));
    auto px = [&](int x, int y) { return &frame.pixels[(static_cast<size_t>(y) * 320 + x) * 4]; };
    // Byte 2 is blue. (40, 30) lies inside the panel, and (240, 180) in the opposite quarter of
    // the frame, which it must not reach.
    EXPECT_GT(px(40, 30)[2], 200);
    EXPECT_LT(px(240, 180)[2], 60);
    stopEngine();
    // Screen's static state would otherwise carry over into the tests that follow.
    Screen::resetStatics();
}

namespace {

// One drawn quad: its box on screen and in the sprite.
struct DrawnQuad {
    Rect pos, uv;
};

std::vector<DrawnQuad> quads(const UIDrawList& list) {
    std::vector<DrawnQuad> out;
    for (size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
        Vector2 p0{1e9f}, p1{-1e9f}, t0{1e9f}, t1{-1e9f};
        for (size_t k = i; k < i + 4; ++k) {
            p0 = glm::min(p0, list.vertices[k].pos);
            p1 = glm::max(p1, list.vertices[k].pos);
            t0 = glm::min(t0, list.vertices[k].uv);
            t1 = glm::max(t1, list.vertices[k].uv);
        }
        out.push_back({{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y}, {t0.x, t0.y, t1.x - t0.x, t1.y - t0.y}});
    }
    return out;
}

// The quad whose box starts at (x, y) and whose sprite box starts at (u, v), or nullptr.
const DrawnQuad* quadAt(const std::vector<DrawnQuad>& qs, float x, float y) {
    for (const DrawnQuad& q : qs)
        if (std::abs(q.pos.x - x) < 0.01f && std::abs(q.pos.y - y) < 0.01f) return &q;
    return nullptr;
}

struct SliceCase {
    const char* what;
    int screenW, screenH;
    Vector2 size;     // reference pixels
    float sliceScale; // reference pixels per sprite pixel
    Vector4 expected; // drawn left, bottom, right, top borders in screen pixels
    size_t quadCount; // empty cells are not drawn
};

// A 48 x 40 sprite with borders 12 left, 8 bottom, 16 right, 20 top: every side different, so a
// swap of two shows.
const SliceCase kSlices[] = {
    {"wide button", 1280, 720, {200, 100}, 1, {12, 8, 16, 20}, 9},
    {"tall card", 1280, 720, {40, 300}, 1, {12, 8, 16, 20}, 9},
    {"exactly the borders: no middle", 1280, 720, {28, 28}, 1, {12, 8, 16, 20}, 4},
    {"half the borders: they shrink in proportion", 1280, 720, {14, 14}, 1, {6, 4, 8, 10}, 4},
    {"narrow only: only left and right shrink", 1280, 720, {7, 100}, 1, {3, 8, 4, 20}, 6},
    {"screen 1.5x: borders scale with the canvas", 1920, 1080, {200, 100}, 1, {18, 12, 24, 30}, 9},
    {"sprite painted at twice the size", 1280, 720, {200, 100}, 0.5f, {6, 4, 8, 10}, 9},
};

} // namespace

TEST_F(UIDraw, NineSliceCornersKeepTheirSizeAndShrinkOnlyWhenTheyMustFit) {
    auto sprite = std::make_shared<Texture>(48, 40);
    const Vector4 border{12, 8, 16, 20};
    for (const SliceCase& c : kSlices) {
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        GameObject* canvas = makeCanvas();
        auto* im = makeWidget("card", canvas, {0, 0}, {100, 50}, c.size)->AddComponent<Image>();
        im->sprite = sprite;
        im->slice = border;
        im->sliceScale = c.sliceScale;
        UIDrawList list;
        list.buildFromScene();
        auto qs = quads(list);
        EXPECT_EQ(qs.size(), c.quadCount) << c.what;
        Rect r = im->gameObject()->GetComponent<RectTransform>()->screenRect();
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        const float l = c.expected.x, b = c.expected.y, rt = c.expected.z, t = c.expected.w;

        // Each corner: where it is, its size, and that it shows the sprite's own corner.
        struct Corner {
            const char* name;
            float x, y, w, h, u, v, uw, vh;
        };
        const Corner corners[] = {
            {"bottom left", x0, y0, l, b, 0, 0, 12 / 48.f, 8 / 40.f},
            {"bottom right", x1 - rt, y0, rt, b, 1 - 16 / 48.f, 0, 16 / 48.f, 8 / 40.f},
            {"top left", x0, y1 - t, l, t, 0, 1 - 20 / 40.f, 12 / 48.f, 20 / 40.f},
            {"top right", x1 - rt, y1 - t, rt, t, 1 - 16 / 48.f, 1 - 20 / 40.f, 16 / 48.f, 20 / 40.f},
        };
        for (const Corner& k : corners) {
            const DrawnQuad* q = quadAt(qs, k.x, k.y);
            ASSERT_NE(q, nullptr) << c.what << ": " << k.name;
            EXPECT_NEAR(q->pos.width, k.w, 0.01f) << c.what << ": " << k.name;
            EXPECT_NEAR(q->pos.height, k.h, 0.01f) << c.what << ": " << k.name;
            EXPECT_NEAR(q->uv.x, k.u, 1e-4f) << c.what << ": " << k.name;
            EXPECT_NEAR(q->uv.y, k.v, 1e-4f) << c.what << ": " << k.name;
            EXPECT_NEAR(q->uv.width, k.uw, 1e-4f) << c.what << ": " << k.name;
            EXPECT_NEAR(q->uv.height, k.vh, 1e-4f) << c.what << ": " << k.name;
        }
        // The pieces tile the rectangle: no gap, no overlap.
        EXPECT_NEAR(area(list), r.width * r.height, 0.05f) << c.what;
        Destroy(canvas);
        world.step();
    }
}

TEST_F(UIDraw, NineSliceFromALayoutAndCutByAFill) {
    Resources::Register<Texture>("sliceCard", std::make_shared<Texture>(48, 40));
    std::string error;
    GameObject* root = UILayout::load(R"({ "name": "C", "canvas": {}, "children": [
        { "name": "bar", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                   "pos": [100, 100], "size": [200, 100] },
          "image": { "sprite": "sliceCard", "slice": [12, 8, 16, 20], "sliceScale": 0.5,
                     "fill": { "method": "Horizontal", "amount": 0.5 } } } ] })",
                                      nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* im = GameObject::Find("bar")->GetComponent<Image>();
    EXPECT_EQ(im->slice, Vector4(12, 8, 16, 20));
    EXPECT_EQ(im->sliceScale, 0.5f);

    // Half filled: the left column and half the middle, the right border not drawn.
    UIDrawList list;
    list.buildFromScene();
    auto qs = quads(list);
    EXPECT_EQ(qs.size(), 6u);
    float maxX = 0, maxU = 0;
    for (const DrawnQuad& q : qs) {
        maxX = std::max(maxX, q.pos.x + q.pos.width);
        maxU = std::max(maxU, q.uv.x + q.uv.width);
    }
    EXPECT_NEAR(maxX, 200, 0.01f);
    EXPECT_LT(maxU, 1 - 16 / 48.f);
    EXPECT_NEAR(area(list), 100 * 100, 0.05f);
    ASSERT_NE(quadAt(qs, 100, 100), nullptr);
    EXPECT_NEAR(quadAt(qs, 100, 100)->pos.width, 6, 0.01f);

    // Filled all the way, it is the whole nine-slice again.
    im->fillAmount = 1;
    list.buildFromScene();
    EXPECT_EQ(quads(list).size(), 9u);
}

TEST_F(UIDrawGL, NineSliceLineAndFocusRingOnScreen) {
    ASSERT_TRUE(installUIRendererGL());
    // A 32 x 32 white sprite with round corners of radius 12 (transparent outside).
    auto round = std::make_shared<Texture>(32, 32, Color(1, 1, 1, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            Vector2 q = glm::clamp(p, Vector2(12), Vector2(20));
            round->setPixel(x, y, Color(1, 1, 1, glm::length(p - q) <= 12 ? 1.0f : 0.0f));
        }
    GameObject* canvas = makeCanvas();
    canvas->GetComponent<Canvas>()->referenceResolution = {320, 240};
    canvas->GetComponent<Canvas>()->keyboardNavigation = true;
    // A wide card: its corners stay round with a 12 pixel radius, not stretched to 200 x 60.
    GameObject* card = makeWidget("card", canvas, {0, 1}, {110, -40}, {200, 60});
    auto* im = card->AddComponent<Image>();
    im->sprite = round;
    im->slice = {12, 12, 12, 12};
    im->color = Color::bytes(0, 0, 255);
    auto* button = card->AddComponent<Button>();
    // A green plot along the bottom.
    GameObject* plot = makeWidget("plot", canvas, {0.5f, 0}, {0, 50}, {300, 60});
    auto* line = plot->AddComponent<UILine>();
    line->points = {{0, 0}, {0.5f, 1}, {1, 0}};
    line->width = 4;
    line->color = Color::bytes(0, 255, 0);

    UISystem::get()->focus().setFocus(button, true);
    clear();
    world.step();
    auto px = read();
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 320 + x) * 4]; };
    // The card spans x 110-310, y 140-200 (rows bottom up).
    EXPECT_TRUE(dark(at(110, 140))) << "corner cut round";
    EXPECT_TRUE(dark(at(309, 199)));
    EXPECT_GT(at(113, 170)[2], 200) << "left edge filled at mid height";
    EXPECT_GT(at(210, 141)[2], 200) << "bottom edge filled";
    EXPECT_GT(at(118, 148)[2], 200) << "inside the corner's arc";
    // The ring: amber 5 pixels outside the card's edge, nothing far from it.
    const uint8_t* ring = at(210, 205);
    EXPECT_GT(ring[0], 150);
    EXPECT_GT(ring[1], 100);
    EXPECT_LT(ring[2], 80);
    EXPECT_TRUE(dark(at(210, 225)));
    // The plot: its peak at the top middle of its rectangle (x 160, y 110), its feet at the bottom.
    EXPECT_GT(at(160, 108)[1], 200);
    EXPECT_GT(at(12, 51)[1], 100);
    EXPECT_TRUE(dark(at(160, 70)));
}
