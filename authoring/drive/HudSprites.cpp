#include "authoring/drive/HudSprites.h"

#include "authoring/drive/HelpSprites.h"
#include "authoring/drive/SignalLampSprites.h"

#include "engine/assets/Resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace velmora::authoring {
namespace {

// Sprites are painted at twice the layouts' reference pixels, so they stay sharp on large screens.
constexpr float kScale = 2;

// A signed distance: negative inside the shape, in texture pixels.
using Shape = std::function<float(float x, float y)>;

Shape roundRect(float cx, float cy, float halfW, float halfH, float r) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (halfW - r), qy = std::abs(y - cy) - (halfH - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// A convex polygon, corners counter-clockwise.
Shape polygon(std::vector<Vector2> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            const Vector2 e = glm::normalize(b - a);
            d = std::max(d, (x - a.x) * e.y - (y - a.y) * e.x); // outward normal of a CCW edge
        }
        return d;
    };
}

// Straight-alpha RGBA in floats, rows bottom to top like Texture.
class Painter {
  public:
    Painter(float w, float h)
        : w_(int(std::lround(w * kScale))), h_(int(std::lround(h * kScale))), px_(size_t(w_ * h_) * 4, 0) {}

    float width() const { return float(w_); }
    float height() const { return float(h_); }

    // Paints `c` over what is there, anti-aliased along the shape's edge.
    void fill(const Shape& s, Color c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover = std::clamp(0.5f - s(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0) over(x, y, c, cover);
            }
    }
    // Paints a colour per pixel (gradients), from texture coordinates 0-1, inside `mask` only
    // when one is given.
    void shade(const std::function<Color(float u, float v)>& f, const Shape& mask = nullptr) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover =
                    mask ? std::clamp(0.5f - mask(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f) : 1.0f;
                if (cover > 0)
                    over(x, y, f((float(x) + 0.5f) / float(w_), (float(y) + 0.5f) / float(h_)), cover);
            }
    }

    TexturePtr texture(const char* name) const {
        auto t = std::make_shared<Texture>(w_, h_, Color(0, 0, 0, 0));
        t->name = name;
        t->repeat = false;
        for (size_t i = 0; i < px_.size(); ++i)
            t->pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255));
        t->touch();
        return t;
    }

  private:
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

const Painted& painted() {
    static const Painted all = [] {
        Painted p;
        // name, reference size, corner radius
        for (auto [name, w, h, r] : {std::tuple{"hudCard", 236.0f, 66.0f, 12.0f},
                                     {"hudTimeCard", 168.0f, 66.0f, 12.0f},
                                     {"hudSpeedPanel", 400.0f, 104.0f, 18.0f},
                                     {"hudButton", 104.0f, 56.0f, 12.0f},
                                     {"hudWideButton", 260.0f, 64.0f, 14.0f},
                                     {"hudMenuPanel", 440.0f, 400.0f, 24.0f},
                                     {"hudResultPanel", 780.0f, 420.0f, 24.0f},
                                     {"hudThrottlePlate", 164.0f, 290.0f, 16.0f},
                                     {"hudBrakePlate", 116.0f, 290.0f, 16.0f},
                                     {"hudBezel", 48.0f, 48.0f, 24.0f}})
            p.byName[name] = panel(name, w, h, r);
        p.byName["hudMessagePlate"] = messagePlate();
        p.byName["hudLimitSign"] = limitSign();
        p.byName["hudLamp"] = lamp();
        p.byName["hudDisc"] = disc();
        p.doors[0] = doorFace("doorClosed", Color::bytes(176, 44, 38), 0);
        p.doors[1] = doorFace("doorMoving", Color::bytes(200, 140, 20), 0.45f);
        p.doors[2] = doorFace("doorOpen", Color::bytes(36, 140, 64), 1);
        p.directions[0] = directionFace("facingBack", Color::bytes(176, 96, 30), false);
        p.directions[1] = directionFace("facingForward", Color::bytes(40, 96, 150), true);
        return p;
    }();
    return all;
}

} // namespace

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
