/*
 * Paints white sprites on the CPU and registers them as Texture resources under their own names.
 * Shapes are closures returning a signed distance in pixels, and a Painter turns each distance
 * into soft-edged coverage in a single alpha channel. An icon is built by a sequence of fill and
 * erase calls, so their order decides what stays visible, and texture() then turns the result into
 * RGBA bytes. registerAll() keeps the finished textures in a static list, so later calls register
 * the same objects without painting again.
 */
#include "authoring/ui/MenuScreenSprites.h"

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::authoring {
namespace {

// Signed distance in pixels: negative inside.
using Shape = std::function<float(float x, float y)>;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Measures against the rectangle shrunk by r, then subtracts r, which rounds the corners. Outside
// a corner the length of (ox, oy) counts; inside, both are zero and the larger, negative q gives
// the depth. r must not exceed hw or hh, or the shrunk rectangle turns inside out.
Shape roundRect(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// A stroke `w` wide from a to b with round ends.
Shape segment(float ax, float ay, float bx, float by, float w) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // The point is projected onto the line and t is held to 0-1, which makes the ends round. a
        // and b must differ, as the squared length is the divisor.
        const float t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
        return std::hypot(px - dx * t, py - dy * t) - w / 2;
    };
}

// A convex polygon, corners counter-clockwise.
Shape convex(std::vector<std::pair<float, float>> pts) {
    // The largest distance to an edge's line wins, so a point is inside only when it lies behind
    // every edge. Clockwise corners would flip the signs.
    return [pts = std::move(pts)](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto [ax, ay] = pts[i];
            const auto [bx, by] = pts[(i + 1) % pts.size()];
            const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
            // Outward normal of a counter-clockwise edge.
            d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
        }
        return d;
    };
}

// Keeps what is inside a and outside b: negating b's distance swaps its inside and outside, and
// max intersects the two.
Shape minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Straight-alpha white with coverage, rows bottom to top like Texture.
class Painter {
  public:
    Painter(int w, int h) : w_(w), h_(h), a_(size_t(w * h), 0.0f) {}

    // Coverage falls from 1 to 0 over the one pixel around the edge: a pixel centre half a pixel
    // inside gets 1, on the edge 0.5, half a pixel outside 0. Repeated fills combine as layers and
    // never pass 1: 0.5 over 0.5 gives 0.75.
    void fill(const Shape& s, float alpha = 1) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover = clamp01(0.5f - s(float(x) + 0.5f, float(y) + 0.5f)) * alpha;
                float& a = a_[size_t(y) * size_t(w_) + size_t(x)];
                a = cover + a * (1 - cover);
            }
    }
    // Scales down only the alpha painted so far, so a hole must come after the fills it cuts, and
    // a later fill can cover it again.
    void erase(const Shape& s) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover = clamp01(0.5f - s(float(x) + 0.5f, float(y) + 0.5f));
                a_[size_t(y) * size_t(w_) + size_t(x)] *= 1 - cover;
            }
    }
    // Alpha from texture coordinates 0-1 (gradients).
    void shade(const std::function<float(float u, float v)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                a_[size_t(y) * size_t(w_) + size_t(x)] =
                    clamp01(f((float(x) + 0.5f) / float(w_), (float(y) + 0.5f) / float(h_)));
    }

    TexturePtr texture(const std::string& name) const {
        auto t = std::make_shared<Texture>();
        t->name = name;
        t->width = w_;
        t->height = h_;
        t->repeat = false;
        t->pixels.resize(size_t(w_ * h_) * 4);
        for (size_t i = 0; i < a_.size(); ++i) {
            // Colour is white even where alpha is 0, so filtering across an edge brings in no dark
            // fringe.
            t->pixels[i * 4 + 0] = t->pixels[i * 4 + 1] = t->pixels[i * 4 + 2] = 255;
            t->pixels[i * 4 + 3] = static_cast<uint8_t>(std::lround(clamp01(a_[i]) * 255));
        }
        t->touch();
        return t;
    }

  private:
    int w_, h_;
    std::vector<float> a_;
};

// Rounded card for nine-slicing: painted at twice the reference size (sliceScale 0.5), a
// radius of `r` reference pixels; the layouts slice it 2r + 4 sprite pixels on every side.
TexturePtr card(const char* name, float r) {
    // For r = 8 this is (32 + 16) * 2 = 96 pixels with a corner radius of 16. Slices of 20 pixels
    // a side hold the corners and leave 56 in the middle to stretch.
    const int size = int(r * 4 + 16) * 2;
    Painter p(size, size);
    const float h = float(size) / 2;
    p.fill(roundRect(h, h, h - 1, h - 1, r * 2));
    return p.texture(name);
}

// Icons are painted 96 pixels square on a 0-96 grid.
constexpr int kIcon = 96;

TexturePtr lockIcon() {
    Painter p(kIcon, kIcon);
    p.fill(roundRect(48, 34, 30, 24, 7));
    // The two legs stand at x 30 and 66, 18 from the middle, and are 11 wide. The ring below has
    // the same middle radius, (23.5 + 12.5) / 2 = 18, and the same width, so they join at y 64
    // without a step.
    p.fill(segment(30, 54, 30, 64, 11));
    p.fill(segment(66, 54, 66, 64, 11));
    // The shackle's arch: a ring cut to its upper half.
    p.fill(minus(minus(circle(48, 64, 23.5f), circle(48, 64, 12.5f)),
                 convex({{0, 0}, {96, 0}, {96, 64}, {0, 64}})));
    p.erase(circle(48, 38, 6));
    p.erase(segment(48, 36, 48, 24, 5));
    return p.texture("menuLockedIcon");
}

TexturePtr playIcon() {
    Painter p(kIcon, kIcon);
    p.fill(minus(circle(48, 48, 44), circle(48, 48, 37)));
    p.fill(convex({{38, 28}, {70, 48}, {38, 68}}));
    return p.texture("menuPlayableIcon");
}

TexturePtr checkBadge() {
    Painter p(kIcon, kIcon);
    p.fill(circle(48, 48, 44));
    // y points up here, so the tick's low corner is the one at y 34.
    p.erase(segment(27, 50, 42, 34, 11));
    p.erase(segment(42, 34, 70, 64, 11));
    return p.texture("screensCheck");
}

TexturePtr chevron(const char* name, bool right) {
    Painter p(kIcon, kIcon);
    // The left arrow mirrors the right one about x 48: tip 62 becomes 34 and back 38 becomes 58.
    const float tip = right ? 62 : 34, back = right ? 38 : 58;
    p.fill(segment(back, 18, tip, 48, 12));
    p.fill(segment(tip, 48, back, 78, 12));
    return p.texture(name);
}

TexturePtr downloadIcon() {
    Painter p(kIcon, kIcon);
    p.fill(segment(48, 84, 48, 38, 12));
    p.fill(convex({{24, 46}, {48, 20}, {72, 46}}));
    p.fill(segment(16, 10, 80, 10, 10));
    return p.texture("screensDownload");
}

// The route symbol of the station panel: two stops joined by a line.
TexturePtr routeIcon() {
    Painter p(kIcon, kIcon);
    // The line goes first: the discs cover its ends, the erased holes clear it from inside them,
    // and the small dots are put back last.
    p.fill(segment(20, 22, 76, 74, 9));
    p.fill(circle(20, 22, 15));
    p.erase(circle(20, 22, 7));
    p.fill(circle(76, 74, 15));
    p.erase(circle(76, 74, 7));
    p.fill(circle(20, 22, 4));
    p.fill(circle(76, 74, 4));
    return p.texture("screensRouteIcon");
}

TexturePtr clockIcon() {
    Painter p(kIcon, kIcon);
    p.fill(minus(circle(48, 48, 42), circle(48, 48, 34)));
    p.fill(segment(48, 48, 48, 74, 8));
    p.fill(segment(48, 48, 66, 40, 8));
    return p.texture("screensClockIcon");
}

TexturePtr trainIcon() {
    Painter p(kIcon, kIcon);
    p.fill(minus(roundRect(48, 52, 28, 34, 12), roundRect(48, 64, 18, 12, 4)));
    p.erase(circle(36, 34, 5));
    p.erase(circle(60, 34, 5));
    p.fill(segment(30, 12, 20, 2, 7));
    p.fill(segment(66, 12, 76, 2, 7));
    return p.texture("screensTrainIcon");
}

TexturePtr cloudIcon() {
    Painter p(kIcon, kIcon);
    p.fill(circle(36, 44, 18));
    p.fill(circle(56, 52, 24));
    p.fill(circle(72, 40, 14));
    // The bar reaches down to y 22, below all three circles, and so gives the cloud a flat base.
    p.fill(roundRect(52, 34, 32, 12, 10));
    return p.texture("screensWeatherIcon");
}

// Dark at the bottom, clear at the top: titles stay readable over any picture.
TexturePtr shade() {
    Painter p(8, 128);
    // Alpha is 1 at v = 0, 0.5 at v = 0.425 and 0 from v = 0.85 up. It does not depend on u, so 8
    // pixels of width are enough.
    p.shade([](float, float v) {
        const float t = clamp01(1 - v / 0.85f);
        return t * t * (3 - 2 * t);
    });
    return p.texture("screensShade");
}

TexturePtr disc() {
    Painter p(kIcon, kIcon);
    p.fill(circle(48, 48, 46));
    return p.texture("screensDisc");
}

std::vector<TexturePtr> paintAll() {
    std::vector<TexturePtr> all;
    all.push_back(card("screensCard8", 8));
    all.push_back(card("screensCard14", 14));
    all.push_back(card("screensCard20", 20));
    all.push_back(lockIcon());
    all.push_back(playIcon());
    all.push_back(checkBadge());
    all.push_back(chevron("screensChevronLeft", false));
    all.push_back(chevron("screensChevronRight", true));
    all.push_back(downloadIcon());
    all.push_back(routeIcon());
    all.push_back(clockIcon());
    all.push_back(trainIcon());
    all.push_back(cloudIcon());
    all.push_back(shade());
    all.push_back(disc());
    return all;
}

} // namespace

void MenuScreenSprites::registerAll() {
    // The static holds its own references, so the textures outlive a reset of the resources and
    // can be registered again.
    static const std::vector<TexturePtr> painted = paintAll();
    for (const TexturePtr& t : painted)
        Resources::Register<Texture>(t->name, t);
}

} // namespace velmora::authoring
