#include "authoring/drive/SignalLampSprites.h"

#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace velmora::authoring {
namespace {

// Painted at twice the layout's reference pixels, like the rest of the HUD.
constexpr float kScale = 2;
constexpr float kSize = 40; // reference pixels

// A signed distance: negative inside, in texture pixels.
using Shape = std::function<float(float x, float y)>;

Shape disc(float c, float r) {
    return [=](float x, float y) { return std::hypot(x - c, y - c) - r; };
}

Shape square(float c, float half, float corner) {
    return [=](float x, float y) {
        const float qx = std::abs(x - c) - (half - corner), qy = std::abs(y - c) - (half - corner);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
    };
}

// A triangle on its base with its centroid at the centre; `size` is its height.
Shape triangle(float c, float size) {
    const float h = size, half = h / std::sqrt(3.0f);
    const std::vector<Vector2> pts = {{c - half, c - h / 3}, {c + half, c - h / 3}, {c, c + 2 * h / 3}};
    return [pts](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            const Vector2 e = glm::normalize(b - a);
            d = std::max(d, (x - a.x) * e.y - (y - a.y) * e.x);
        }
        return d;
    };
}

// The same shape at two sizes: a body and a brighter core, as the round lamp has.
TexturePtr paint(const char* name, const std::function<Shape(float scale)>& shape) {
    const int n = int(std::lround(kSize * kScale));
    auto t = std::make_shared<Texture>(n, n, Color(1, 1, 1, 0));
    t->name = name;
    t->repeat = false;
    const Shape body = shape(1), core = shape(0.5f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float inBody = std::clamp(0.5f - body(px, py), 0.0f, 1.0f);
            const float inCore = std::clamp(0.5f - core(px, py), 0.0f, 1.0f);
            if (inBody <= 0) continue;
            const float v = 0.75f + 0.25f * inCore;
            t->setPixel(x, y, Color(v, v, v, inBody));
        }
    t->touch();
    return t;
}

const std::array<TexturePtr, 3>& painted() {
    static const std::array<TexturePtr, 3> all = [] {
        const float c = kSize * kScale / 2, edge = c - 1;
        // Each shape fills about the same area, so none reads brighter than the others.
        return std::array<TexturePtr, 3>{
            paint("hudLampGreen", [=](float s) { return disc(c, edge * 0.9f * s); }),
            paint("hudLampYellow", [=](float s) { return triangle(c, 1.5f * edge * s); }),
            paint("hudLampRed", [=](float s) { return square(c, edge * 0.8f * s, 2 * kScale * s); }),
        };
    }();
    return all;
}

} // namespace

void SignalLampSprites::registerAll() {
    for (const TexturePtr& t : painted())
        Resources::Register<Texture>(t->name, t);
}

TexturePtr SignalLampSprites::lamp(int aspect) {
    VELMORA_ASSERT(aspect >= 0 && aspect <= 2, "no aspect " + std::to_string(aspect));
    return painted()[size_t(aspect)];
}

} // namespace velmora::authoring
