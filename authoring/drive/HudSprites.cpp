#include "authoring/drive/HudSprites.h"

#include "authoring/drive/HelpSprites.h"
#include "authoring/drive/SignalLampSprites.h"

#include "authoring/mesh/Parallel.h"
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora::authoring {
namespace {

// Sprites are painted at twice the layouts' reference pixels, so they stay sharp on large screens.
constexpr float kScale = 2;

// A signed distance: negative inside the shape, in texture pixels. The shapes below are plain
// function objects, so a fill calls them inline; any of them also converts to a Shape.
using Shape = std::function<float(float x, float y)>;

// The pixels a shape can touch, with a pixel to spare: outside it the distance is above 1.
struct PixelBox {
    float x0, y0, x1, y1;
};

struct RoundRect {
    float cx, cy, halfW, halfH, r;
    float operator()(float x, float y) const {
        const float qx = std::abs(x - cx) - (halfW - r), qy = std::abs(y - cy) - (halfH - r);
        // hypot(a, 0) is exactly a: only the corners need the call.
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        const float outside = oy == 0 ? ox : ox == 0 ? oy : std::hypot(ox, oy);
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    }
    PixelBox box() const { return {cx - halfW - 2, cy - halfH - 2, cx + halfW + 2, cy + halfH + 2}; }
};

struct Circle {
    float cx, cy, r;
    float operator()(float x, float y) const { return std::hypot(x - cx, y - cy) - r; }
    PixelBox box() const { return {cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2}; }
};

// A convex polygon, corners counter-clockwise.
struct Polygon {
    std::vector<Vector2> pts, edges; // edges[i]: unit direction from pts[i] to the next corner
    explicit Polygon(std::vector<Vector2> corners) : pts(std::move(corners)) {
        for (size_t i = 0; i < pts.size(); ++i)
            edges.push_back(glm::normalize(pts[(i + 1) % pts.size()] - pts[i]));
    }
    float operator()(float x, float y) const {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vector2 a = pts[i], e = edges[i];
            d = std::max(d, (x - a.x) * e.y - (y - a.y) * e.x); // outward normal of a CCW edge
        }
        return d;
    }
    PixelBox box() const {
        PixelBox b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vector2& p : pts)
            b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        return {b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
    }
};

RoundRect roundRect(float cx, float cy, float halfW, float halfH, float r) {
    return {cx, cy, halfW, halfH, r};
}

Circle circle(float cx, float cy, float r) {
    return {cx, cy, r};
}

Polygon polygon(std::vector<Vector2> pts) {
    return Polygon(std::move(pts));
}

// No mask: shade paints every pixel.
struct Everywhere {};

// Straight-alpha RGBA in floats, rows bottom to top like Texture.
class Painter {
  public:
    Painter(float w, float h)
        : w_(int(std::lround(w * kScale))), h_(int(std::lround(h * kScale))), px_(size_t(w_ * h_) * 4, 0) {}

    float width() const { return float(w_); }
    float height() const { return float(h_); }

    // Paints `c` over what is there, anti-aliased along the shape's edge. Pixels outside the
    // shape's box are skipped: their cover is 0, so they would be left as they are.
    template <class S> void fill(const S& s, Color c) {
        const Span sp = span(s);
        for (int y = sp.y0; y < sp.y1; ++y)
            for (int x = sp.x0; x < sp.x1; ++x) {
                const float cover = std::clamp(0.5f - s(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0) over(x, y, c, cover);
            }
    }
    // Paints a colour per pixel (gradients), from texture coordinates 0-1, inside `mask` only
    // when one is given.
    template <class F, class M = Everywhere> void shade(const F& f, const M& mask = {}) {
        constexpr bool masked = !std::is_same_v<M, Everywhere> && !std::is_same_v<M, std::nullptr_t>;
        if constexpr (std::is_same_v<M, std::nullptr_t>) {
            return shade(f);
        } else if constexpr (std::is_same_v<M, Shape>) {
            if (!mask) return shade(f);
        }
        const Span sp = masked ? span(mask) : Span{0, 0, w_, h_};
        for (int y = sp.y0; y < sp.y1; ++y)
            for (int x = sp.x0; x < sp.x1; ++x) {
                float cover = 1.0f;
                if constexpr (masked)
                    cover = std::clamp(0.5f - mask(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0)
                    over(x, y, f((float(x) + 0.5f) / float(w_), (float(y) + 0.5f) / float(h_)), cover);
            }
    }

    TexturePtr texture(const char* name) const {
        auto t = std::make_shared<Texture>();
        t->width = w_;
        t->height = h_;
        t->name = name;
        t->repeat = false;
        t->pixels.resize(px_.size());
        // (int)(v + 0.5) in double is lround for these non-negative floats, without the call.
        for (size_t i = 0; i < px_.size(); ++i)
            t->pixels[i] = static_cast<uint8_t>(int(double(std::clamp(px_[i], 0.0f, 1.0f) * 255) + 0.5));
        t->touch();
        return t;
    }

  private:
    struct Span {
        int x0, y0, x1, y1;
    };
    template <class S> Span span(const S& s) const {
        if constexpr (requires { s.box(); }) {
            const PixelBox b = s.box();
            auto lo = [](float v, int n) { return int(std::floor(std::clamp(v, 0.0f, float(n)))); };
            auto hi = [](float v, int n) {
                return std::min(int(std::ceil(std::clamp(v, 0.0f, float(n)))) + 1, n);
            };
            return {lo(b.x0, w_), lo(b.y0, h_), hi(b.x1, w_), hi(b.y1, h_)};
        } else {
            return {0, 0, w_, h_};
        }
    }

    void over(int x, int y, Color c, float cover) {
        float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        const float a = c.a * cover, keep = d[3] * (1 - a), out = a + keep;
        if (out <= 0) return;
        d[0] = (c.r * a + d[0] * keep) / out;
        d[1] = (c.g * a + d[1] * keep) / out;
        d[2] = (c.b * a + d[2] * keep) / out;
        d[3] = out;
    }

    int w_, h_;
    std::vector<float> px_;
};

Color grey(float v, float a = 1) {
    return {v, v, v, a};
}

// A HUD panel in white for the layout to tint: a translucent body inside a brighter rim.
TexturePtr panel(const char* name, float w, float h, float radius) {
    Painter p(w, h);
    const float W = p.width(), H = p.height(), r = radius * kScale, rim = 1.5f * kScale;
    p.fill(roundRect(W / 2, H / 2, W / 2 - 1, H / 2 - 1, r), grey(1));
    p.fill(roundRect(W / 2, H / 2, W / 2 - 1 - rim, H / 2 - 1 - rim, r - rim), grey(0.62f, 0.9f));
    // A faint sheen on the upper half.
    p.shade([&](float, float v) { return grey(1, v > 0.5f ? 0.06f * (v - 0.5f) * 2 : 0); },
            roundRect(W / 2, H / 2, W / 2 - 1 - rim, H / 2 - 1 - rim, r - rim));
    return p.texture(name);
}

// The message plate: a dark band that fades out towards both ends, so any width looks right.
TexturePtr messagePlate() {
    Painter p(512, 64);
    p.shade([](float u, float v) {
        const float ends = std::clamp(std::min(u, 1 - u) / 0.16f, 0.0f, 1.0f);
        const float edge = std::clamp(std::min(v, 1 - v) / 0.08f, 0.0f, 1.0f);
        return grey(1, ends * ends * (3 - 2 * ends) * edge);
    });
    return p.texture("hudMessagePlate");
}

// The speed-limit sign: white disc, red ring, thin dark edge.
TexturePtr limitSign() {
    Painter p(96, 96);
    const float c = p.width() / 2, R = c - 2;
    p.fill(circle(c, c, R), Color::bytes(30, 30, 30));
    p.fill(circle(c, c, R - 1.5f * kScale), Color::bytes(206, 24, 24));
    p.fill(circle(c, c, R * 0.78f), Color::bytes(250, 250, 248));
    return p.texture("hudLimitSign");
}

// The signal lamp: a disc with a bright centre, tinted by the aspect shown.
TexturePtr lamp() {
    Painter p(48, 48);
    const float c = p.width() / 2;
    p.fill(circle(c, c, c - 1), grey(0.75f));
    p.fill(circle(c, c, c * 0.55f), grey(1, 0.8f));
    p.fill(circle(c - c * 0.3f, c + c * 0.3f, c * 0.18f), grey(1, 0.9f));
    return p.texture("hudLamp");
}

TexturePtr disc() {
    Painter p(48, 48);
    const float c = p.width() / 2;
    p.fill(circle(c, c, c - 1), grey(1));
    return p.texture("hudDisc");
}

// A button face with its icon on the left third; the layout writes the label beside it.
Painter face(float w, float h, Color body) {
    Painter p(w, h);
    const float W = p.width(), H = p.height(), r = 12 * kScale, rim = 1.5f * kScale;
    p.fill(roundRect(W / 2, H / 2, W / 2 - 1, H / 2 - 1, r), Color(1, 1, 1, 0.85f));
    p.fill(roundRect(W / 2, H / 2, W / 2 - 1 - rim, H / 2 - 1 - rim, r - rim), body);
    p.shade([](float, float v) { return grey(1, v > 0.55f ? 0.12f * (v - 0.55f) / 0.45f : 0); },
            roundRect(W / 2, H / 2, W / 2 - 1 - rim, H / 2 - 1 - rim, r - rim));
    return p;
}

constexpr float kDoorW = 160, kDoorH = 84;

// Two door leaves in a frame; `open` 0 shut, 1 fully apart.
TexturePtr doorFace(const char* name, Color body, float open) {
    Painter p = face(kDoorW, kDoorH, body);
    const float s = kScale, cx = 38 * s, cy = kDoorH / 2 * s, halfH = 25 * s, leafW = 13 * s;
    const Color white = grey(1), dark = Color(0, 0, 0, 0.35f);
    p.fill(roundRect(cx, cy, 30 * s, halfH + 4 * s, 4 * s), dark); // doorway
    const float gap = 1.2f * s + open * 11 * s;
    for (float side : {-1.0f, 1.0f}) {
        const float mid = cx + side * (gap + leafW);
        p.fill(roundRect(mid, cy, leafW, halfH, 2 * s), white);
        p.fill(roundRect(mid, cy + 8 * s, leafW - 4 * s, 9 * s, 1.5f * s),
               Color(body.r, body.g, body.b, 0.9f));
    }
    if (open > 0.5f) // arrows apart
        for (float side : {-1.0f, 1.0f}) {
            const float tip = cx + side * 29 * s, base = cx + side * 20 * s;
            std::vector<Vector2> tri =
                side > 0 ? std::vector<Vector2>{{base, cy - 6 * s}, {tip, cy}, {base, cy + 6 * s}}
                         : std::vector<Vector2>{{base, cy + 6 * s}, {tip, cy}, {base, cy - 6 * s}};
            p.fill(polygon(tri), Color::bytes(20, 20, 20, 200));
        }
    return p.texture(name);
}

constexpr float kDirW = 150, kDirH = 68;

// An arrow up (forwards) or down (backwards) beside the label.
TexturePtr directionFace(const char* name, Color body, bool forward) {
    Painter p = face(kDirW, kDirH, body);
    const float s = kScale, cx = 30 * s, cy = kDirH / 2 * s, dir = forward ? 1.0f : -1.0f;
    const float tipY = cy + dir * 20 * s, neckY = cy + dir * 4 * s, tailY = cy - dir * 20 * s;
    std::vector<Vector2> head = {{cx - 16 * s, neckY}, {cx + 16 * s, neckY}, {cx, tipY}};
    if (!forward) std::swap(head[0], head[1]);
    p.fill(polygon(head), grey(1));
    p.fill(roundRect(cx, (neckY + tailY) / 2, 6 * s, std::abs(neckY - tailY) / 2 + 1 * s, 1.5f * s), grey(1));
    return p.texture(name);
}

struct Painted {
    std::map<std::string, TexturePtr> byName;
    TexturePtr doors[3], directions[2];
};

Painted paintEverything() {
    Painted p;
    std::vector<std::function<void()>> jobs;
    auto paint = [&](TexturePtr& slot, std::function<TexturePtr()> f) {
        jobs.push_back([&slot, f = std::move(f)] { slot = f(); });
    };
    // name, reference size, corner radius; the largest first, so no thread is left with it
    // at the end.
    for (auto [name, w, h, r] : {std::tuple{"hudResultPanel", 780.0f, 420.0f, 24.0f},
                                 {"hudMenuPanel", 440.0f, 400.0f, 24.0f},
                                 {"hudCard", 236.0f, 66.0f, 12.0f},
                                 {"hudTimeCard", 168.0f, 66.0f, 12.0f},
                                 {"hudSpeedPanel", 400.0f, 104.0f, 18.0f},
                                 {"hudButton", 104.0f, 56.0f, 12.0f},
                                 {"hudWideButton", 260.0f, 64.0f, 14.0f},
                                 {"hudThrottlePlate", 164.0f, 290.0f, 16.0f},
                                 {"hudBrakePlate", 116.0f, 290.0f, 16.0f},
                                 {"hudBezel", 48.0f, 48.0f, 24.0f}})
        paint(p.byName[name], [name = name, w = w, h = h, r = r] { return panel(name, w, h, r); });
    paint(p.byName["hudMessagePlate"], messagePlate);
    paint(p.byName["hudLimitSign"], limitSign);
    paint(p.byName["hudLamp"], lamp);
    paint(p.byName["hudDisc"], disc);
    paint(p.doors[0], [] { return doorFace("doorClosed", Color::bytes(176, 44, 38), 0); });
    paint(p.doors[1], [] { return doorFace("doorMoving", Color::bytes(200, 140, 20), 0.45f); });
    paint(p.doors[2], [] { return doorFace("doorOpen", Color::bytes(36, 140, 64), 1); });
    paint(p.directions[0], [] { return directionFace("facingBack", Color::bytes(176, 96, 30), false); });
    paint(p.directions[1], [] { return directionFace("facingForward", Color::bytes(40, 96, 150), true); });
    // Sprites share no pixels: painted side by side.
    parallelFor(jobs.size(), [&](size_t i) { jobs[i](); });
    return p;
}

const std::shared_future<Painted>& painting() {
    static const std::shared_future<Painted> job = std::async(std::launch::async, paintEverything).share();
    return job;
}

const Painted& painted() {
    return painting().get();
}

} // namespace

void HudSprites::prepare() {
    painting();
}

void HudSprites::registerAll() {
    const Painted& p = painted();
    for (const auto& [name, t] : p.byName)
        Resources::Register<Texture>(name, t);
    for (const TexturePtr& t : p.doors)
        Resources::Register<Texture>(t->name, t);
    for (const TexturePtr& t : p.directions)
        Resources::Register<Texture>(t->name, t);
    HelpSprites::registerAll();
    SignalLampSprites::registerAll();
}

TexturePtr HudSprites::door(int state) {
    return painted().doors[std::clamp(state, 0, 2)];
}

TexturePtr HudSprites::direction(int forward) {
    return painted().directions[forward != 0 ? 1 : 0];
}

} // namespace velmora::authoring
