#include "authoring/drive/HelpSprites.h"

#include "engine/assets/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velmora::authoring {
namespace {

constexpr float kScale = 2; // texture pixels per reference pixel

// Signed distance to a convex polygon (corners counter-clockwise), negative inside.
float polygonDistance(const std::vector<Vector2>& pts, Vector2 p) {
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vector2 e = glm::normalize(b - a);
        d = std::max(d, (p.x - a.x) * e.y - (p.y - a.y) * e.x);
    }
    return d;
}

// The arrow as a head and a shaft, in texture pixels, y up.
float arrowDistance(Vector2 p, float W, float H, float inset) {
    const float headBase = H * 0.5f, shaftHalf = W * 0.19f;
    const std::vector<Vector2> head = {
        {inset * 1.6f, headBase + inset}, {W - inset * 1.6f, headBase + inset}, {W / 2, H - inset * 1.8f}};
    const std::vector<Vector2> shaft = {{W / 2 - shaftHalf + inset, inset},
                                        {W / 2 + shaftHalf - inset, inset},
                                        {W / 2 + shaftHalf - inset, headBase + inset + 1},
                                        {W / 2 - shaftHalf + inset, headBase + inset + 1}};
    return std::min(polygonDistance(head, p), polygonDistance(shaft, p));
}

TexturePtr paintArrow() {
    const int w = int(HelpSprites::arrowWidth * kScale), h = int(HelpSprites::arrowHeight * kScale);
    const float W = float(w), H = float(h), rim = 2.5f * kScale;
    auto t = std::make_shared<Texture>(w, h, Color(0, 0, 0, 0));
    t->name = "hudHelpArrow";
    t->repeat = false;
    // A dark rim around an amber body, so the arrow reads on the sky and on the HUD cards alike.
    const std::array<float, 3> rimColour = {0.06f, 0.08f, 0.12f}, body = {1.0f, 0.81f, 0.0f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float outer = std::clamp(0.5f - arrowDistance(p, W, H, 1), 0.0f, 1.0f);
            const float inner = std::clamp(0.5f - arrowDistance(p, W, H, 1 + rim), 0.0f, 1.0f);
            uint8_t* px = &t->pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = uint8_t(
                    std::lround(255 * (rimColour[size_t(c)] * (1 - inner) + body[size_t(c)] * inner)));
            px[3] = uint8_t(std::lround(255 * outer));
        }
    t->touch();
    return t;
}

} // namespace

TexturePtr HelpSprites::arrow() {
    static const TexturePtr painted = paintArrow();
    return painted;
}

void HelpSprites::registerAll() {
    Resources::Register<Texture>("hudHelpArrow", arrow());
}

} // namespace velmora::authoring
