/*
 * Paints the menu's five weather pictures and its two placeholder cards in code, pixel by pixel.
 * Each painter makes a Canvas, lays down a background, then adds shapes from back to front,
 * because a later shape covers an earlier one, and finally turns the float pixels into a named
 * Texture. Shapes are distance functions in pixels, negative inside: std::min joins two shapes,
 * std::max keeps their overlap or cuts one off. Most measures are fractions of the canvas size,
 * while line widths and soft edges are plain pixels. Nothing random or time-dependent goes in, so
 * a given picture comes out the same each time.
 */
#include "authoring/ui/MenuPictureArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::authoring {
namespace {

// Opaque RGB in floats, pixel coordinates with y up (rows bottom to top, like Texture).
class Canvas {
  public:
    // Starts black. The sizes are widened to size_t before multiplying, so the product is not
    // formed in int; both must be non-negative.
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), Vector3(0)) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Sets every pixel from `f(x, y)` (pixel centres).
    template <class F> void paint(const F& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                px_[index(x, y)] = f(float(x) + 0.5f, float(y) + 0.5f);
    }
    // Lays `colour(x, y)` over the picture where the signed distance `d` is below 0, with an
    // edge `soft` pixels wide, at opacity `alpha`.
    template <class D, class C> void fill(const D& d, const C& colour, float alpha = 1, float soft = 1) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                // The edge is centred on the outline: with soft = 1, d = -0.5 gives full cover, d
                // = 0 half and d = 0.5 none. With soft = 6 the same change runs from -3 to 3. soft
                // must not be 0, and d must grow by about 1 per pixel for the edge to have the
                // stated width.
                const float cover = std::clamp(0.5f - d(fx, fy) / soft, 0.0f, 1.0f) * alpha;
                // Also spares the call to `colour` for pixels the shape doesn't touch.
                if (cover <= 0) continue;
                Vector3& p = px_[index(x, y)];
                p += (colour(fx, fy) - p) * cover;
            }
    }
    // One colour for the whole shape. The lambda passed on selects the general overload above, so
    // this doesn't call itself.
    template <class D> void fill(const D& d, Vector3 c, float alpha = 1, float soft = 1) {
        fill(
            d, [c](float, float) { return c; }, alpha, soft);
    }
    // Adds light: `glow(x, y)` times `c`.
    template <class G> void add(const G& glow, Vector3 c) {
        // Sums may rise above 1 and stay so until texture() clamps them; a fill in between mixes
        // from the unclamped value.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                px_[index(x, y)] += c * glow(float(x) + 0.5f, float(y) + 0.5f);
    }

    Texture texture() const {
        Texture t(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Needed because add() can push a channel past 1.
                const Vector3 c = glm::clamp(px_[index(x, y)], 0.0f, 1.0f);
                t.setPixel(x, y, Color(c.x, c.y, c.z, 1));
            }
        t.repeat = false;
        return t;
    }

  private:
    size_t index(int x, int y) const { return size_t(y) * size_t(w_) + size_t(x); }
    int w_, h_;
    std::vector<Vector3> px_;
};

Vector3 rgb(int r, int g, int b) {
    return Vector3(float(r), float(g), float(b)) / 255.0f;
}

// Eases from 0 at a to 1 at b, flat at both ends: a quarter of the way gives 0.156, half way 0.5.
// a and b must differ, or this divides by zero.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from (x, y) to the segment a-b.
float segment(float x, float y, Vector2 a, Vector2 b) {
    const Vector2 p(x, y), ab = b - a;
    // The clamp holds the nearest point between the ends, which rounds the caps of a thick line.
    // The small minimum avoids 0 / 0 when a and b coincide; t is then 0 and the result is the
    // distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance to a box centred on (cx, cy) with half sizes hw and hh and corner radius r,
// which must not exceed either half size. The first term measures outside the corners, the second
// inside. For hh = 3, r = 1.5 and a larger hw, the centre gives -1.5 - 1.5 = -3, the depth below
// the top edge.
float roundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A hash of a whole number to [0, 1).
float hash(int n) {
    // Unsigned arithmetic wraps by definition, so large and negative n are fine. Keeping 16 bits
    // and dividing by 65536 keeps the result below 1.
    unsigned h = unsigned(n) * 374761393u + 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// ---- weather

struct Look {
    // The sky runs between these two; horizon is also the colour the far hills fade into.
    Vector3 zenith, horizon;
    Vector3 farHills, nearHills, ballast, rail;
    float haze; // how much the far hills fade into the horizon
};

// A puff of cloud: overlapping discs, lighter on top.
struct Cloud {
    // Centre in pixels; scale is the number of pixels per unit of the disc table. A cloud reaches
    // 1.65 scales to the left (1.1 + 0.55), 1.6 to the right and 1.05 up.
    float cx, cy, scale;
};

float cloudDistance(float x, float y, const Cloud& c) {
    // Discs relative to the cloud's centre, in units of its scale.
    static constexpr float kDiscs[][3] = {{-1.1f, -0.1f, 0.55f},
                                          {-0.45f, 0.25f, 0.75f},
                                          {0.35f, 0.35f, 0.7f},
                                          {1.05f, 0.0f, 0.55f},
                                          {0.0f, -0.2f, 0.6f}};
    float d = 1e9f;
    // The smallest distance to a disc is the distance to their union, so overlapping discs merge
    // without inner edges.
    for (const auto& disc : kDiscs)
        d = std::min(d, std::hypot(x - (c.cx + disc[0] * c.scale), y - (c.cy + disc[1] * c.scale)) -
                            disc[2] * c.scale);
    // A flat underside.
    return std::max(d, c.cy - 0.32f * c.scale - y);
}

void clouds(Canvas& cv, const std::vector<Cloud>& list, Vector3 top, Vector3 bottom, float alpha) {
    for (const Cloud& c : list)
        cv.fill([&](float x, float y) { return cloudDistance(x, y, c); },
                [&](float, float y) {
                    // Shaded by height within this cloud, so each has its own light top and dark
                    // base wherever it hangs. The flat underside at -0.32 scales is almost purely
                    // `bottom`.
                    return glm::mix(bottom, top, smoothstep(c.cy - 0.4f * c.scale, c.cy + 0.9f * c.scale, y));
                },
                alpha, 1.5f);
}

// Rolling hills, a far and a near row, and a railway line along the foot of the picture.
void landscape(Canvas& cv, const Look& l) {
    const float w = float(cv.width()), h = float(cv.height());
    // Two sines of different wavelength keep the ridge from looking regular. The line stays
    // between 0.285 h and 0.435 h; dividing x by w keeps its shape at any canvas width.
    auto farLine = [&](float x) {
        return h * 0.36f + h * 0.05f * std::sin(x / w * 5.1f + 0.6f) +
               h * 0.025f * std::sin(x / w * 13.0f + 2.0f);
    };
    // Stays between 0.175 h and 0.325 h. It can rise above the lowest parts of the far ridge, so
    // the near hills must be filled second.
    auto nearLine = [&](float x) {
        return h * 0.25f + h * 0.06f * std::sin(x / w * 3.3f + 2.2f) + h * 0.015f * std::sin(x / w * 17.0f);
    };
    // The height above the ridge stands in for the true distance, which is close enough while the
    // slopes are gentle. Haze grows with height: in fog (0.8) the far crests are mostly horizon
    // colour, their feet hardly at all.
    cv.fill([&](float x, float y) { return y - farLine(x); },
            [&](float, float y) {
                return glm::mix(l.farHills, l.horizon, l.haze * smoothstep(h * 0.2f, h * 0.45f, y));
            },
            1, 1.2f);
    cv.fill(
        [&](float x, float y) { return y - nearLine(x); },
        [&](float, float y) { return glm::mix(l.nearHills * 0.8f, l.nearHills, smoothstep(0, h * 0.3f, y)); },
        1, 1.2f);
    // The embankment, its sleepers and the two rails, running slightly uphill to the right.
    auto railY = [&](float x) { return h * 0.10f + x / w * h * 0.03f; };
    // Centred 0.012 h below the track line, so the bank reaches 0.062 h below it but only 0.038 h
    // above.
    cv.fill([&](float x, float y) { return std::abs(y - railY(x) + h * 0.012f) - h * 0.05f; }, l.ballast, 1,
            1.2f);
    const float pitch = w / 46;
    cv.fill(
        [&](float x, float y) {
            // Offset from the middle of the current sleeper's cell, from -pitch / 2 to pitch / 2.
            // A sleeper fills 0.18 pitch to each side, 36% of the cell.
            const float cell = x - pitch * std::floor(x / pitch) - pitch / 2;
            return std::max(std::abs(cell) - pitch * 0.18f, std::abs(y - railY(x)) - h * 0.026f);
        },
        l.ballast * 0.72f, 1, 1);
    // The rails lie 0.016 h either side of the track line, inside the sleepers' 0.026 h, so the
    // sleeper ends stick out.
    for (float off : {-h * 0.016f, h * 0.016f})
        cv.fill([&](float x, float y) { return std::abs(y - railY(x) - off) - 0.7f; }, l.rail, 1, 1);
}

// Streaks slanting down to the left, in a pattern with a random offset per column.
void rain(Canvas& cv, Vector3 c, float alpha, float density) {
    const float slant = 0.28f;
    // density must be above 0: 1 gives columns 7 pixels apart, 1.6 gives 4.375. A streak and its
    // gap repeat every 37 pixels of height.
    const float spacing = 7 / density, length = 11, gap = 26;
    cv.fill(
        [&](float x, float y) {
            // u is constant along a streak, so x shrinks by 2.8 pixels for each 10 pixels of y.
            const float u = x + y * slant; // along the rows of streaks
            const int column = int(std::floor(u / spacing));
            // Dividing by the root turns the horizontal offset from the column's middle into a
            // distance at right angles to the streak.
            const float across = (u - (float(column) + 0.5f) * spacing) / std::sqrt(1 + slant * slant);
            // Shifts each column by up to 37 pixels, or the streaks would line up in rows.
            const float v = y + hash(column) * (length + gap);
            const float cell = v - (length + gap) * std::floor(v / (length + gap));
            const float along = std::max(std::abs(cell - length / 2) - length / 2, 0.0f);
            // About a quarter of the columns get a huge distance and so draw nothing, which breaks
            // up the even spacing.
            const float shown = hash(column * 7 + 3) < 0.75f ? 0 : 1e3f;
            return std::hypot(std::abs(across) - 0.25f, along) + shown;
        },
        c, alpha, 1);
}

Texture paintWeather(int n) {
    Canvas cv(MenuPictureArt::kWeatherWidth, MenuPictureArt::kWeatherHeight);
    const float w = float(cv.width()), h = float(cv.height());
    // Indexed by weather number; entry 0 is only a filler, as the numbers start at 1.
    static const Look kLooks[6] = {
        {},
        // clear
        {rgb(46, 110, 200), rgb(176, 214, 240), rgb(96, 140, 120), rgb(76, 128, 62), rgb(150, 136, 118),
         rgb(214, 214, 220), 0.45f},
        // overcast
        {rgb(112, 124, 140), rgb(176, 184, 192), rgb(104, 118, 112), rgb(82, 104, 74), rgb(132, 126, 118),
         rgb(182, 184, 188), 0.4f},
        // fog
        {rgb(170, 176, 182), rgb(206, 210, 212), rgb(160, 168, 168), rgb(118, 132, 118), rgb(150, 148, 144),
         rgb(196, 198, 200), 0.8f},
        // rain
        {rgb(64, 74, 90), rgb(118, 128, 140), rgb(72, 86, 88), rgb(52, 72, 54), rgb(92, 90, 88),
         rgb(150, 154, 160), 0.45f},
        // thunderstorm
        {rgb(26, 26, 46), rgb(72, 70, 96), rgb(44, 48, 66), rgb(30, 42, 38), rgb(64, 62, 66),
         rgb(120, 122, 132), 0.35f},
    };
    // Unknown numbers become clear weather. This must come before the table is read, and the
    // texture is then named "menuWeather1" too.
    if (n < 1 || n > 5) n = 1;
    const Look& l = kLooks[n];
    cv.paint([&](float, float y) { return glm::mix(l.horizon, l.zenith, smoothstep(h * 0.2f, h, y)); });

    switch (n) {
    case 1: { // a sun with its glow, two small fair-weather clouds
        const Vector2 sun(w * 0.74f, h * 0.72f);
        // The glow is 0.55 at the sun's centre and about 0.2 at 0.16 h away. The disc goes on
        // afterwards, so its own colour stays unaffected.
        cv.add([&](float x,
                   float y) { return 0.55f * std::exp(-std::hypot(x - sun.x, y - sun.y) / (h * 0.16f)); },
               rgb(255, 230, 170));
        cv.fill([&](float x, float y) { return std::hypot(x - sun.x, y - sun.y) - h * 0.1f; },
                rgb(255, 248, 222), 1, 1.2f);
        clouds(cv, {{w * 0.2f, h * 0.74f, h * 0.09f}, {w * 0.46f, h * 0.86f, h * 0.06f}}, rgb(255, 255, 255),
               rgb(214, 226, 238), 0.95f);
        landscape(cv, l);
        break;
    }
    case 2: // a pale sun behind a sky full of grey clouds
        // Added before the clouds, which are opaque here and hide the glow wherever they cover it.
        cv.add(
            [&](float x, float y) {
                return 0.25f * std::exp(-std::hypot(x - w * 0.7f, y - h * 0.74f) / (h * 0.2f));
            },
            rgb(240, 240, 230));
        clouds(cv,
               {{w * 0.12f, h * 0.8f, h * 0.15f},
                {w * 0.42f, h * 0.9f, h * 0.17f},
                {w * 0.8f, h * 0.82f, h * 0.16f},
                {w * 0.28f, h * 0.58f, h * 0.12f},
                {w * 0.66f, h * 0.6f, h * 0.13f},
                {w * 0.96f, h * 0.62f, h * 0.1f}},
               rgb(226, 230, 236), rgb(142, 150, 162), 1);
        landscape(cv, l);
        break;
    case 3: { // a faint sun; bands of fog over the hills and low along the line
        cv.fill([&](float x, float y) { return std::hypot(x - w * 0.68f, y - h * 0.7f) - h * 0.085f; },
                rgb(236, 236, 230), 0.55f, 2.5f);
        landscape(cv, l);
        // Each band is its centre height and half thickness, both as fractions of h, then its
        // opacity. They come after the landscape so that they veil it.
        const float bands[][3] = {
            {0.48f, 0.05f, 0.55f}, {0.34f, 0.06f, 0.6f}, {0.2f, 0.07f, 0.55f}, {0.07f, 0.06f, 0.45f}};
        for (const auto& b : bands)
            cv.fill(
                [&](float x, float y) {
                    const float centre = h * b[0] + h * 0.015f * std::sin(x / w * 7 + b[0] * 20);
                    // Scaled by the band's own thickness, so with soft = 6 cover is 1.5 - |y -
                    // centre| / half thickness. A band of 0.05 h is at full opacity within 0.025 h
                    // of its centre and gone at 0.075 h.
                    return (std::abs(y - centre) - h * b[1]) / (h * b[1]) * 6;
                },
                rgb(222, 224, 226), b[2], 6);
        break;
    }
    case 4: // low, dark clouds and rain
        clouds(cv,
               {{w * 0.1f, h * 0.84f, h * 0.16f},
                {w * 0.38f, h * 0.92f, h * 0.18f},
                {w * 0.7f, h * 0.86f, h * 0.18f},
                {w * 0.98f, h * 0.9f, h * 0.16f},
                {w * 0.25f, h * 0.66f, h * 0.12f},
                {w * 0.58f, h * 0.68f, h * 0.13f},
                {w * 0.86f, h * 0.66f, h * 0.11f}},
               rgb(120, 128, 140), rgb(64, 70, 82), 1);
        landscape(cv, l);
        // Last, so the streaks also fall in front of the hills and the line.
        rain(cv, rgb(200, 210, 224), 0.55f, 1);
        break;
    case 5: { // black clouds, a bolt of lightning lighting them, heavy rain
        const std::vector<Vector2> bolt = {{w * 0.6f, h * 0.74f},  {w * 0.56f, h * 0.6f},
                                           {w * 0.61f, h * 0.55f}, {w * 0.54f, h * 0.4f},
                                           {w * 0.59f, h * 0.37f}, {w * 0.52f, h * 0.2f}};
        // Starts on the bolt's third point, so the fork joins up; move both together.
        const std::vector<Vector2> branch = {
            {w * 0.61f, h * 0.55f}, {w * 0.68f, h * 0.47f}, {w * 0.7f, h * 0.38f}};
        auto boltDistance = [&](float x, float y) {
            float d = 1e9f;
            for (size_t i = 0; i + 1 < bolt.size(); ++i)
                d = std::min(d, segment(x, y, bolt[i], bolt[i + 1]));
            // The extra 0.6 makes the fork thinner and dimmer than the bolt: the 1.1 pixel half
            // width used below becomes 0.5.
            for (size_t i = 0; i + 1 < branch.size(); ++i)
                d = std::min(d, segment(x, y, branch[i], branch[i + 1]) + 0.6f);
            return d;
        };
        // The lightning is drawn in two stages. This wide glow goes behind the clouds and hills;
        // the tight glow and the bolt itself follow after the landscape, so they stay visible down
        // to the bolt's foot at 0.2 h.
        cv.add([&](float x, float y) { return 0.5f * std::exp(-boltDistance(x, y) / (h * 0.12f)); },
               rgb(150, 150, 210));
        clouds(cv,
               {{w * 0.12f, h * 0.86f, h * 0.17f},
                {w * 0.42f, h * 0.94f, h * 0.19f},
                {w * 0.76f, h * 0.88f, h * 0.18f},
                {w * 0.3f, h * 0.72f, h * 0.11f},
                {w * 0.9f, h * 0.7f, h * 0.12f}},
               rgb(92, 90, 118), rgb(34, 34, 50), 1);
        landscape(cv, l);
        cv.add([&](float x, float y) { return 0.9f * std::exp(-boltDistance(x, y) / 3.0f); },
               rgb(170, 170, 255));
        cv.fill([&](float x, float y) { return boltDistance(x, y) - 1.1f; }, rgb(255, 255, 240), 1, 1);
        rain(cv, rgb(170, 180, 210), 0.6f, 1.6f);
        break;
    }
    }
    Texture t = cv.texture();
    t.name = "menuWeather" + std::to_string(n);
    return t;
}

// ---- placeholders

constexpr float kPW = MenuPictureArt::kPlaceholderWidth, kPH = MenuPictureArt::kPlaceholderHeight;

// The card: the menu's card colour, lighter towards the middle.
void card(Canvas& cv) {
    const Vector3 edge = rgb(16, 21, 33), middle = rgb(30, 40, 60);
    // An oval light centred slightly above the middle. The factors on dx and dy make the bottom
    // corners about 1.32 away, past 1.2, so they take the pure edge colour.
    cv.paint([&](float x, float y) {
        const float dx = (x / kPW - 0.5f) * 1.6f, dy = (y / kPH - 0.55f) * 1.9f;
        return glm::mix(middle, edge, smoothstep(0.1f, 1.2f, std::sqrt(dx * dx + dy * dy)));
    });
}

const Vector3 kShape = rgb(50, 63, 90), kShapeDark = rgb(32, 42, 62), kLine = rgb(64, 78, 108);

// Distance to a polyline.
float polyline(float x, float y, const std::vector<Vector2>& pts) {
    // With fewer than two points the distance stays huge and nothing is drawn.
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        d = std::min(d, segment(x, y, pts[i], pts[i + 1]));
    return d;
}

Texture paintTrainPlaceholder() {
    Canvas cv{int(kPW), int(kPH)};
    card(cv);
    const float rail = kPH * 0.27f;
    cv.fill([&](float, float y) { return std::abs(y - rail) - 0.8f; }, kLine, 1, 1);
    // A train running out of the left edge, its rounded nose on the right: the roof line falls
    // in a parabola over the nose to the buffer beam.
    const float bottom = rail + kPH * 0.06f, roof = kPH * 0.62f, noseFrom = kPW * 0.62f, noseTo = kPW * 0.86f;
    // Full height up to noseFrom, then a parabola: half way along the nose 75% of the height is
    // left, and at noseTo none.
    auto roofAt = [&](float x) {
        const float t = std::clamp((x - noseFrom) / (noseTo - noseFrom), 0.0f, 1.0f);
        return bottom + (roof - bottom) * (1 - t * t);
    };
    auto body = [&](float x, float y) {
        // Vertical distance to the roof, scaled down where the nose is steep.
        const float slope = 2 * (roof - bottom) / (noseTo - noseFrom) *
                            std::clamp((x - noseFrom) / (noseTo - noseFrom), 0.0f, 1.0f);
        // The overlap of below the roof, above the floor and behind the nose tip. There is no left
        // limit, which lets the train run off the card. The root keeps the edge about a pixel wide
        // where the nose is steep.
        return std::max({(y - roofAt(x)) / std::sqrt(1 + slope * slope), bottom - y, x - noseTo});
    };
    cv.fill(body, kShape, 1, 1);
    // The window band along the body, the windscreen over the nose, door gaps.
    const float wy = roof - kPH * 0.1f, wh = kPH * 0.045f;
    cv.fill([&](float x, float y) { return std::max(std::abs(y - wy) - wh, x - (noseFrom - 6)); }, kShapeDark,
            1, 1);
    cv.fill(
        [&](float x, float y) {
            // Repeats every 42 pixels, with a 3 pixel stripe at 21, 63, 105 and so on. The stripes
            // are body-coloured and 1 pixel taller than the window band each way, so they cut
            // right through it.
            const float cell = x - 42 * std::floor(x / 42) - 21;
            return std::max({std::abs(cell) - 1.5f, std::abs(y - wy) - wh - 1, x - (noseFrom - 6)});
        },
        kShape, 1, 1);
    cv.fill(
        [&](float x, float y) {
            const float t = (x - noseFrom) / (noseTo - noseFrom);
            // A strip under the roof line, at least 2.5 pixels inside the body and at most 9 below
            // the roof. The last term is in nose lengths, not pixels, so the strip fades gradually
            // along the nose: cover is at most 0.8 at t = 0.42 and 0.5 at t = 0.12 and 0.72.
            return std::max({body(x, y) + 2.5f, y - roofAt(x) + 2.5f - 0 * t, roofAt(x) - 9 - y,
                             std::abs(t - 0.42f) - 0.3f});
        },
        kShapeDark, 1, 1);
    // Bogies under the body.
    for (float x : {kPW * 0.08f, kPW * 0.2f, kPW * 0.5f, kPW * 0.62f})
        cv.fill([&](float px, float py) { return std::hypot(px - x, py - (rail + 4)) - 4.0f; }, kShapeDark, 1,
                1);
    Texture t = cv.texture();
    t.name = "menuTrainPlaceholder";
    return t;
}

Texture paintRoutePlaceholder() {
    Canvas cv{int(kPW), int(kPH)};
    card(cv);
    const float horizon = kPH * 0.5f;
    cv.fill(
        [&](float x, float y) {
            return y - (horizon + 8 * std::sin(x / kPW * 5 + 1) + 4 * std::sin(x / kPW * 13));
        },
        kShapeDark, 1, 1);
    cv.fill([&](float x, float y) { return y - (kPH * 0.38f + 5 * std::sin(x / kPW * 3 + 2.5f)); },
            kShape * 0.8f, 1, 1);
    // Two rails from the foot of the card to a point on the far hills, with their sleepers.
    const Vector2 far(kPW * 0.5f, kPH * 0.42f);
    const float feet[2] = {kPW * 0.26f, kPW * 0.62f};
    // Straight line from a rail's foot at y = 0 to the vanishing point. Half way up, the rails are
    // at 0.38 and 0.56 of the width.
    auto railX = [&](int side, float y) { return feet[side] + (far.x - feet[side]) * (y / far.y); };
    cv.fill(
        [&](float x, float y) {
            // Sleepers closer together into the distance.
            const float depth = 1 / std::max(1 - y / far.y, 0.05f), cell = depth * 3 - std::floor(depth * 3);
            const float across = std::max(railX(0, y) - 3 - x, x - railX(1, y) - 3);
            // Depth is 1 at the foot, 2 half way up and 4 at three quarters, with three sleepers
            // per unit: three in the lower half, six in the next quarter. Its cap of 20 avoids a
            // division by zero at the vanishing point, and the last term ends the sleepers 8
            // pixels short of it.
            return std::max({across, (std::abs(cell - 0.5f) - 0.16f) * 12 / depth, y - far.y + 8});
        },
        kShape * 0.95f, 1, 1);
    for (int side = 0; side < 2; ++side) {
        const std::vector<Vector2> rail = {{feet[side], 0}, far};
        // Cut off 6 pixels below the vanishing point, before the two lines run together.
        cv.fill([&](float x, float y) { return std::max(polyline(x, y, rail) - 1.0f, y - far.y + 6); }, kLine,
                1, 1);
    }
    // A platform roof on its posts beside the line.
    cv.fill([&](float x, float y) { return roundBox(x, y, kPW * 0.82f, kPH * 0.52f, kPW * 0.1f, 3, 1.5f); },
            kLine, 1, 1);
    // The posts reach from 0.32 to 0.52 of the height, ending at the roof's centre line so that no
    // gap shows.
    for (float x : {kPW * 0.75f, kPW * 0.89f})
        cv.fill(
            [&](float px, float py) {
                return std::max(std::abs(px - x) - 1.0f, std::abs(py - kPH * 0.42f) - kPH * 0.1f);
            },
            kLine, 1, 1);
    Texture t = cv.texture();
    t.name = "menuRoutePlaceholder";
    return t;
}

} // namespace

// Paints afresh on each call, with several passes over the whole canvas, and keeps nothing; hold
// on to the result instead of asking again. Numbers outside 1 to 5 give the clear picture.
Texture MenuPictureArt::weather(int number) {
    return paintWeather(number);
}

Texture MenuPictureArt::trainPlaceholder() {
    return paintTrainPlaceholder();
}

Texture MenuPictureArt::routePlaceholder() {
    return paintRoutePlaceholder();
}

} // namespace velmora::authoring
