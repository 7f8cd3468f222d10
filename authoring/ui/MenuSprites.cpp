/*
 * Paints the menu's panels, backdrop, glows and icons on the CPU and registers them as Texture
 * resources. jobs() pairs each sprite's name with a function that paints it; painted() runs these
 * through parallelFor on first use and keeps the results in a static map. Shapes are signed
 * distances that are joined and cut with min and max, and a Painter turns the final distance into
 * anti-aliased, straight-alpha colour. registerAll() may be called repeatedly and hands over the
 * same texture objects each time, while names() reads the job list without painting anything.
 */
#include "authoring/ui/MenuSprites.h"

#include "authoring/mesh/Parallel.h"
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>

namespace velmora::authoring {
namespace {

// Painted at twice the reference pixels, so they stay sharp on large screens.
constexpr float kScale = 2;
constexpr float kPi = 3.14159265f;

// A signed distance in texture pixels: negative inside.
using Shape = std::function<float(float x, float y)>;

// The rectangle is shrunk by r, measured, and grown again by r, which rounds its corners. r may
// equal hw or hh, giving a fully round end, but must not be larger.
float roundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Distance from the circle line of radius r, less halfWidth, so the band covers r - halfWidth to r
// + halfWidth. A ring of 22 and 6 spans radii 16 to 28.
float ring(float x, float y, float cx, float cy, float r, float halfWidth) {
    return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth;
}

// A line from a to b with round ends, `r` thick on either side.
float capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Holding t to 0-1 measures beyond an end from the end point itself, hence the round caps. a
    // and b must be different points, as their squared distance is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A convex polygon, corners counter-clockwise.
float polygon(float x, float y, const std::vector<Vector2>& pts) {
    // Starts far below any real distance so that the first edge replaces it. The result is the
    // largest distance to an edge's line, using (e.y, -e.x) as the outward normal, so neighbouring
    // corners must differ and run counter-clockwise.
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], e = glm::normalize(pts[(i + 1) % pts.size()] - pts[i]);
        d = std::max(d, (x - a.x) * e.y - (y - a.y) * e.x);
    }
    return d;
}

// The nearer shape wins. Joining distances before a single fill gives one coverage value per
// pixel, so overlapping parts leave no seam.
float unite(float a, float b) {
    return std::min(a, b);
}
// Keeps a where it lies outside b. Anything that should remain visible within b has to be united
// after the cut.
float cut(float a, float b) {
    return std::max(a, -b);
}

// Straight-alpha RGBA in floats, rows bottom to top like Texture.
class Painter {
  public:
    // Takes reference pixels: 128 at the default scale becomes 256 texture pixels. px_ is sized
    // from w_ and h_, which works because they are declared before it.
    Painter(float w, float h, float scale = kScale)
        : w_(int(std::lround(w * scale))), h_(int(std::lround(h * scale))), px_(size_t(w_ * h_) * 4, 0) {}
    float W() const { return float(w_); }
    float H() const { return float(h_); }

    // `c` over what is there, anti-aliased along the shape's edge.
    void fill(const Shape& s, Color c) {
        shadeIn(s, [&](float, float) { return c; });
    }
    // A colour per pixel from texture coordinates 0-1, inside the shape only.
    template <class F> void shadeIn(const Shape& s, const F& f) {
        // The edge fades over one pixel, with coverage 0.5 where a pixel's centre lies on the
        // outline. f is called only for pixels with some coverage, and its coordinates span the
        // whole texture, not the shape.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover = std::clamp(0.5f - s(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0) over(x, y, f((float(x) + 0.5f) / W(), (float(y) + 0.5f) / H()), cover);
            }
    }
    template <class F> void shade(const F& f) {
        // A constant distance of -1 gives full coverage, so f colours the whole texture up to its
        // borders.
        shadeIn([](float, float) { return -1.0f; }, f);
    }

    TexturePtr texture(const std::string& name) const {
        auto t = std::make_shared<Texture>();
        t->width = w_;
        t->height = h_;
        t->name = name;
        t->repeat = false;
        t->pixels.resize(px_.size());
        for (size_t i = 0; i < px_.size(); ++i)
            t->pixels[i] = static_cast<uint8_t>(int(double(std::clamp(px_[i], 0.0f, 1.0f)) * 255 + 0.5));
        t->touch();
        return t;
    }

  private:
    void over(int x, int y, Color c, float cover) {
        float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        // Source-over for straight alpha: colours are weighted by their alpha and divided by the
        // total. White at half coverage on an empty pixel gives a = 0.5, keep = 0, out = 0.5, and
        // the colour stays 1 rather than turning grey.
        const float a = c.a * cover, keep = d[3] * (1 - a), out = a + keep;
        // With nothing visible there is no colour to weigh, and the divisions below would be 0 /
        // 0.
        if (out <= 0) return;
        d[0] = (c.r * a + d[0] * keep) / out;
        d[1] = (c.g * a + d[1] * keep) / out;
        d[2] = (c.b * a + d[2] * keep) / out;
        d[3] = out;
    }

    int w_, h_;
    std::vector<float> px_;
};

Color white(float a = 1) {
    return {1, 1, 1, a};
}

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends, and holds those values outside. e0
// and e1 must differ.
float smooth(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A rounded panel in white, a shade lighter at the top so a tinted card has depth.
TexturePtr panel(const std::string& name, float w, float h, float radius, float topLight) {
    Painter p(w, h);
    const float W = p.W(), H = p.H();
    // The limit is the half size of the body, which keeps a pixel of margin for its soft edge.
    // menuPill asks for 32 * 2 = 64 but is 128 high, so it gets 63 and its ends are exact half
    // circles.
    const float r = std::min(radius * kScale, std::min(W, H) / 2 - 1);
    const Shape body = [=](float x, float y) {
        return roundRect(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, r);
    };
    p.shadeIn(body, [=](float, float v) {
        // Brightness rises from 1 - topLight at the bottom to 1 at the top: with 0.12 it goes from
        // 0.88 through 0.94 in the middle.
        const float g = 1 - topLight + topLight * v;
        return Color(g, g, g, 1);
    });
    return p.texture(name);
}

TexturePtr disc(bool outline) {
    // The texture is 256 pixels wide, so c is 128. The ring has radius 116 and half width 5,
    // covering 111 to 121, and the disc has radius 127, which leaves room for the soft edge.
    Painter p(128, 128);
    const float c = p.W() / 2;
    if (outline)
        p.fill([=](float x, float y) { return ring(x, y, c, c, c - 6 * kScale, 2.5f * kScale); }, white());
    else
        p.fill([=](float x, float y) { return circle(x, y, c, c, c - 1); }, white());
    return p.texture(outline ? "menuRing" : "menuDisc");
}

TexturePtr glow() {
    Painter p(256, 256);
    p.shade([](float u, float v) {
        // d is 1 at the middle of each side and larger in the corners, where smooth() holds at 1,
        // so the glow is fully clear before the border. Squaring narrows it: halfway out, alpha is
        // 0.5 * 0.5 = 0.25.
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        const float a = 1 - smooth(0, 1, d);
        return white(a * a);
    });
    return p.texture("menuGlow");
}

TexturePtr fade(bool down) {
    Painter p(64, 64, 1);
    // The "down" version is opaque at the top and clear at the bottom; the other is its mirror
    // image.
    p.shade([down](float, float v) { return white(smooth(0, 1, down ? v : 1 - v)); });
    return p.texture(down ? "menuShadeDown" : "menuShadeUp");
}

// The backdrop: navy (10, 13, 22) with a cool glow above the middle, a faint warm one low on the
// left, a vignette, and fine diagonal lines like rails seen from above.
TexturePtr background() {
    Painter p(640, 360, 1.5f);
    const float aspect = 640.0f / 360.0f;
    p.shade([=](float u, float v) {
        // Colours are summed on a 0-255 scale and divided only at the end. Horizontal distances in
        // the two glows are multiplied by the aspect so that they come out round on the wide
        // texture.
        const Vector3 base(10, 13, 22);
        const float cool =
            std::exp(-(std::pow((u - 0.55f) * aspect, 2.0f) + std::pow(v - 0.72f, 2.0f)) / 0.22f);
        const float warm =
            std::exp(-(std::pow((u - 0.12f) * aspect, 2.0f) + std::pow(v - 0.05f, 2.0f)) / 0.10f);
        // It is 0 around the middle and reaches 1 in the corners, where the distance is about
        // 1.25, leaving 55% of the brightness there.
        const float vignette = smooth(0.35f, 1.05f, std::hypot((u - 0.5f) * 1.2f, v - 0.5f) * 1.6f);
        // The phase grows with both u and v, which makes the lines slant. They repeat every 1/26
        // of the height, about 21 of the 540 pixels, and each takes up 4% of that.
        const float stripe = std::fmod((u * aspect + v) * 26.0f, 1.0f);
        const float line = stripe < 0.04f ? 1.0f : 0.0f;
        Vector3 c = base + Vector3(14, 26, 52) * cool + Vector3(40, 26, 0) * warm + Vector3(3, 4, 7) * line;
        c *= 1 - 0.45f * vignette;
        return Color(c.x / 255, c.y / 255, c.z / 255, 1);
    });
    return p.texture("menuBackground");
}

// ---- icons: drawn in a 128 x 128 box with y up, `s` pixels per unit
using IconShape = std::function<float(float x, float y)>; // in icon units, 0-128

TexturePtr icon(const std::string& name, const IconShape& shape) {
    Painter p(128, 128);
    const float s = p.W() / 128;
    // Pixels are divided by s to reach icon units, and the distance is multiplied by s to return
    // to pixels. Without the second step the soft edge would be two pixels wide at s = 2.
    p.fill([&](float x, float y) { return shape(x / s, y / s) * s; }, white());
    return p.texture(name);
}

float lockShape(float x, float y) {
    const float body = roundRect(x, y, 64, 46, 36, 28, 8);
    // Taking the max with 76 - y keeps only the part of the ring above y 76. The legs are centred
    // at 64 - 22 = 42 and 64 + 22 = 86 with the ring's half width of 6, so they continue it
    // straight down into the body.
    const float arch = std::max(ring(x, y, 64, 76, 22, 6), 76 - y);
    const float legs = unite(roundRect(x, y, 42, 70, 6, 10, 2), roundRect(x, y, 86, 70, 6, 10, 2));
    const float keyhole = unite(circle(x, y, 64, 50, 7), roundRect(x, y, 64, 38, 3.5f, 9, 2));
    return cut(unite(unite(body, arch), legs), keyhole);
}

float playShape(float x, float y) {
    // Subtracting 2 moves each edge outward by two units; the corners stay sharp, as the polygon's
    // distance is a maximum over its edges.
    return polygon(x, y, {{42, 24}, {104, 64}, {42, 104}}) - 2;
}

float checkShape(float x, float y) {
    return unite(capsule(x, y, 26, 66, 52, 40, 9), capsule(x, y, 52, 40, 102, 92, 9));
}

float chevron(float x, float y, bool right) {
    // The tip and back swap sides about x 64: 82 becomes 46 and 50 becomes 78.
    const float tip = right ? 82 : 46, back = right ? 50 : 78;
    return unite(capsule(x, y, back, 100, tip, 64, 9), capsule(x, y, tip, 64, back, 28, 9));
}

float backShape(float x, float y) {
    return unite(capsule(x, y, 30, 64, 100, 64, 8),
                 unite(capsule(x, y, 30, 64, 58, 92, 8), capsule(x, y, 30, 64, 58, 36, 8)));
}

float gearShape(float x, float y) {
    float teeth = 1e9f;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        const float dx = x - 64, dy = y - 64;
        // The point is turned instead of the tooth, so one upright rectangle serves all eight
        // directions, 45 degrees apart. It spans 32 to 56 from the centre and so overlaps the disc
        // of radius 38.
        const float rx = dx * std::cos(a) + dy * std::sin(a), ry = -dx * std::sin(a) + dy * std::cos(a);
        teeth = unite(teeth, roundRect(rx, ry, 0, 44, 10, 12, 3));
    }
    return cut(unite(circle(x, y, 64, 64, 38), teeth), circle(x, y, 64, 64, 15));
}

float storeShape(float x, float y) {
    const float bag = polygon(x, y, {{30, 18}, {98, 18}, {106, 84}, {22, 84}}) - 3;
    // The upper half of a ring standing on the bag's top edge. Its middle radius of 20 puts its
    // ends at x 44 and 84, straight above the two holes.
    const float handle = std::max(ring(x, y, 64, 84, 20, 5), 84 - y);
    const float holes = unite(circle(x, y, 44, 72, 4), circle(x, y, 84, 72, 4));
    return cut(unite(bag, handle), holes);
}

float careerShape(float x, float y) {
    // A cup: the lower half of a circle under a band, on a stem and a base.
    const float bowl = std::max(circle(x, y, 64, 82, 32), y - 108);
    // Spans y 98 to 110 and so hides the bowl's flat cut at 108.
    const float rim = roundRect(x, y, 64, 104, 34, 6, 3);
    const float handles =
        unite(std::max(ring(x, y, 30, 86, 12, 4.5f), x - 30), std::max(ring(x, y, 98, 86, 12, 4.5f), 98 - x));
    // Runs from y 24 to 52, overlapping the bowl's lowest point at 50 and the base's top at 27, so
    // the parts join without gaps.
    const float stem = roundRect(x, y, 64, 38, 7, 14, 2);
    const float base = roundRect(x, y, 64, 20, 28, 7, 3);
    return unite(unite(unite(bowl, rim), handles), unite(stem, base));
}

float quickShape(float x, float y) {
    const float face = ring(x, y, 64, 58, 38, 6);
    const float hand = capsule(x, y, 64, 58, 82, 78, 5.5f);
    const float hub = circle(x, y, 64, 58, 8);
    const float crown = unite(roundRect(x, y, 64, 106, 12, 6, 2), roundRect(x, y, 64, 98, 5, 6, 1));
    const float side = capsule(x, y, 96, 92, 104, 100, 5);
    return unite(unite(unite(face, hand), unite(hub, crown)), side);
}

float quitShape(float x, float y) {
    const float arc = ring(x, y, 64, 58, 36, 7);
    // A wedge opening upward from the ring's centre. It extends past the ring's outer edge at y
    // 101 and so cuts right through; the bar is united afterwards, or the wedge would remove it
    // too.
    const float gap = polygon(x, y, {{64, 58}, {94, 118}, {34, 118}});
    return unite(cut(arc, gap), capsule(x, y, 64, 62, 64, 108, 7.5f));
}

float downloadShape(float x, float y) {
    const float shaft = capsule(x, y, 64, 108, 64, 52, 8);
    const float head = unite(capsule(x, y, 64, 44, 38, 70, 8), capsule(x, y, 64, 44, 90, 70, 8));
    const float tray = unite(capsule(x, y, 24, 18, 104, 18, 7),
                             unite(capsule(x, y, 24, 18, 24, 38, 7), capsule(x, y, 104, 18, 104, 38, 7)));
    return unite(unite(shaft, head), tray);
}

float trainShape(float x, float y) {
    const float body = roundRect(x, y, 64, 66, 34, 42, 14);
    const float window = roundRect(x, y, 64, 80, 24, 14, 4);
    const float lights = unite(circle(x, y, 46, 44, 6), circle(x, y, 82, 44, 6));
    const float legs = unite(capsule(x, y, 44, 22, 34, 8, 5), capsule(x, y, 84, 22, 94, 8, 5));
    // The legs are added after the window and lights have been cut, and reach up to y 27, just
    // into the body, whose lower edge is at 24.
    return unite(cut(cut(body, window), lights), legs);
}

float routeShape(float x, float y) {
    // Two stations joined by a curving line.
    float line = 1e9f;
    for (int i = 0; i < 12; ++i) {
        const float t0 = float(i) / 12, t1 = float(i + 1) / 12;
        // A straight run from (28, 30) to (100, 98) plus one full sine wave. The wave is zero at
        // both ends, so the line meets the stops' centres; at t = 0.25 it is lifted from y 47 to
        // 69.
        auto at = [](float t) { return Vector2(28 + 72 * t, 30 + 68 * t + 22 * std::sin(t * 2 * kPi)); };
        const Vector2 a = at(t0), b = at(t1);
        line = unite(line, capsule(x, y, a.x, a.y, b.x, b.y, 5));
    }
    const float stops = unite(ring(x, y, 28, 30, 12, 5), ring(x, y, 100, 98, 12, 5));
    // The line is removed up to radius 12 around each stop, which keeps the centres open. The
    // rings cover radii 7 to 17, so they bridge the cut ends.
    return unite(cut(line, unite(circle(x, y, 28, 30, 12), circle(x, y, 100, 98, 12))), stops);
}

// Painting is put off until paint is called, so the list can be built just to read its names.
struct Job {
    std::string name;
    std::function<TexturePtr()> paint;
};

std::vector<Job> jobs() {
    std::vector<Job> j;
    // Each entry holds the name, width, height, corner radius and top light, in reference pixels
    // except for the light. The first one spells out the tuple type that the others take on.
    for (auto [name, w, h, r, light] : {std::tuple{"menuCard", 280.0f, 380.0f, 22.0f, 0.12f},
                                        {"menuCardWide", 600.0f, 170.0f, 20.0f, 0.10f},
                                        {"menuPanel", 560.0f, 300.0f, 24.0f, 0.08f},
                                        {"menuTile", 200.0f, 120.0f, 16.0f, 0.10f},
                                        {"menuPill", 220.0f, 64.0f, 32.0f, 0.14f},
                                        {"menuChip", 160.0f, 52.0f, 14.0f, 0.08f},
                                        {"menuTrack", 240.0f, 8.0f, 4.0f, 0.0f}})
        j.push_back({name, [=] { return panel(name, w, h, r, light); }});
    j.push_back({"menuBackground", background});
    j.push_back({"menuGlow", glow});
    j.push_back({"menuDisc", [] { return disc(false); }});
    j.push_back({"menuRing", [] { return disc(true); }});
    j.push_back({"menuShadeDown", [] { return fade(true); }});
    j.push_back({"menuShadeUp", [] { return fade(false); }});
    for (auto [name, shape] : {std::pair<const char*, IconShape>{"iconLock", lockShape},
                               {"iconPlay", playShape},
                               {"iconCheck", checkShape},
                               {"iconArrowLeft", [](float x, float y) { return chevron(x, y, false); }},
                               {"iconArrowRight", [](float x, float y) { return chevron(x, y, true); }},
                               {"iconBack", backShape},
                               {"iconGear", gearShape},
                               {"iconStore", storeShape},
                               {"iconCareer", careerShape},
                               {"iconQuick", quickShape},
                               {"iconQuit", quitShape},
                               {"iconDownload", downloadShape},
                               {"iconTrain", trainShape},
                               {"iconRoute", routeShape}})
        j.push_back({name, [name = std::string(name), shape = shape] { return icon(name, shape); }});
    return j;
}

const std::map<std::string, TexturePtr>& painted() {
    static const std::map<std::string, TexturePtr> all = [] {
        std::vector<Job> list = jobs();
        std::vector<TexturePtr> out(list.size());
        // Each job uses its own Painter and writes only its own slot of out, which was sized
        // beforehand. The map is filled afterwards in a plain loop, since inserting into it from
        // several threads would be a data race.
        parallelFor(list.size(), [&](size_t i) { out[i] = list[i].paint(); });
        std::map<std::string, TexturePtr> m;
        for (size_t i = 0; i < list.size(); ++i)
            m[list[i].name] = out[i];
        return m;
    }();
    return all;
}

} // namespace

// The map keeps its own references, so the sprites can be registered again after the resources
// were reset.
void MenuSprites::registerAll() {
    for (const auto& [name, t] : painted())
        Resources::Register<Texture>(name, t);
}

const std::vector<std::string>& MenuSprites::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        // The names follow the order of jobs(), not the sorted order of the map, and a sprite
        // added there shows up here as well.
        for (const Job& j : jobs())
            v.push_back(j.name);
        return v;
    }();
    return n;
}

} // namespace velmora::authoring
