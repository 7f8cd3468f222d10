/*
 * Turns the shown widgets into one vertex and index list, cut into draw commands. buildFromScene
 * empties the list, walks the collected items in order and hands each to the image, text or line
 * path, slipping the focus ring in after the last item of its widget's canvas. Those paths work in
 * local reference pixels, carry their corners to the screen through the item's placement, and end
 * in addPolygon, which asks commandFor for a batch. Only the last command can grow, so shapes are
 * painted in the order they are added.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UILine.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float kPi = 3.14159265358979f;

// A null clip matches only an unclipped command. The floats are compared exactly; a slightly
// different rectangle merely opens another command.
bool sameClip(const UIDrawCommand& c, const Rect* clip) {
    if (!clip) return !c.clipped;
    return c.clipped && c.clip.x == clip->x && c.clip.y == clip->y && c.clip.width == clip->width &&
           c.clip.height == clip->height;
}

// The rectangle a sprite covers when it keeps its proportions.
Rect fitAspect(const Rect& r, const Texture& t) {
    // Empty and mirrored (negative) rectangles come back as they are, which also keeps a zero out
    // of the divisions below.
    if (t.width <= 0 || t.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float want = float(t.width) / float(t.height), have = r.width / r.height;
    // Too wide: a 200 x 100 rectangle with a square texture has 2 against the wanted 1, so the
    // width becomes 100 and x moves in by 50.
    if (have > want) {
        float w = r.height * want;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    // Too tall: a 100 x 200 rectangle with a 2:1 texture gets a height of 50 and moves up by 75.
    float h = r.width / want;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// A point of the unit square [-1, 1]^2 on its border in direction `angle` (radians).
Vector2 squareBorder(float angle) {
    Vector2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the point out to the border: 45 degrees gives (1,
    // 1), 0 degrees gives (1, 0). In a unit vector that component is at least about 0.7, so it is
    // never zero.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

} // namespace

uint32_t UIDrawList::pack(Color c) {
    // Clamped before scaling, since a value above 1 would spill into the next channel's bits. 0.5
    // becomes 127.5 and rounds to 128; opaque red packs to 0xFF0000FF.
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UIDrawList::clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    stats = {};
}

// Looks only at the last command: joining an earlier one with the same texture would paint the
// shape beneath what was drawn in between. Call it before adding indices, because a new command
// starts at the present end of the index list, and set indexCount afterwards. The reference holds
// only until the next command is pushed.
UIDrawCommand& UIDrawList::commandFor(const TexturePtr& texture, const Rect* clip) {
    if (commands.empty() || commands.back().texture != texture || !sameClip(commands.back(), clip)) {
        UIDrawCommand c;
        c.texture = texture;
        c.firstIndex = static_cast<uint32_t>(indices.size());
        if (clip) {
            c.clip = *clip;
            c.clipped = true;
        }
        commands.push_back(std::move(c));
        stats.drawCalls = commands.size();
    }
    return commands.back();
}

// `uv` is read only when `texture` is given, so an untextured caller may pass null for both. Fewer
// than three points add nothing, not even a command.
void UIDrawList::addPolygon(const Vector2* pos, const Vector2* uv, size_t n, Color color,
                            const TexturePtr& texture, const Rect* clip) {
    if (n < 3) return;
    TexturePtr tex = texture;
    Vector2 white{0};
    if (!tex) {
        // Untextured: the white block of whichever atlas page is being drawn, so it batches.
        GlyphAtlas& atlas = GlyphAtlas::shared();
        if (atlas.pageCount() == 0) atlas.allocate(1, 1);
        // The clip is compared too: under another clip a new command opens whatever the page, so
        // page 0 will do.
        if (!commands.empty() && sameClip(commands.back(), clip) &&
            atlas.isPage(commands.back().texture.get()))
            tex = commands.back().texture;
        else
            tex = atlas.page(0);
        white = GlyphAtlas::whiteUV();
    }
    UIDrawCommand& cmd = commandFor(tex, clip);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    uint32_t rgba = pack(color);
    for (size_t i = 0; i < n; ++i)
        vertices.push_back({pos[i], texture ? uv[i] : white, rgba});
    // Four points give the triangles (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + static_cast<uint32_t>(i));
        indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
    // Measured from the command's start, so it is right for a new command and a growing one alike:
    // from 6 to an end of 18 makes 12 indices.
    cmd.indexCount = static_cast<uint32_t>(indices.size()) - cmd.firstIndex;
    stats.triangles += n - 2;
    stats.quads += 1;
}

// Unlike addPolygon, this passes a null texture on as null, without the white block, and reads
// `uv` in either case. It counts as a triangle but not as a quad.
void UIDrawList::addTriangle(const Vector2 pos[3], const Vector2 uv[3], const Color color[3],
                             const TexturePtr& texture, const Rect* clip) {
    UIDrawCommand& cmd = commandFor(texture, clip);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 3; ++i) {
        vertices.push_back({pos[i], uv[i], pack(color[i])});
        indices.push_back(base + static_cast<uint32_t>(i));
    }
    cmd.indexCount = static_cast<uint32_t>(indices.size()) - cmd.firstIndex;
    stats.triangles += 1;
}

void UIDrawList::buildFromScene() {
    clear();
    auto items = UISystem::collectItems();
    // The focus ring goes on top of its widget's canvas, under any canvas above that one.
    UISystem* ui = UISystem::get();
    Selectable* focused = ui && ui->focus().ringShown() ? ui->focus().focused() : nullptr;
    WidgetPlacement ring;
    size_t ringAfter = items.size();
    if (focused) {
        ring = RectTransform::placementOf(*focused->gameObject());
        // The last match wins: with items of canvases A, A, B and the ring on A, ringAfter ends at
        // 1 and the ring is drawn before B.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].placement.canvas == ring.canvas) ringAfter = i;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        addItem(items[i]);
        if (focused && i == ringAfter) addFocusRing(ring);
    }
    // The ring's canvas has no item of its own, so the loop never met its index; the ring then
    // goes on top of everything.
    if (focused && ringAfter == items.size()) addFocusRing(ring);
}

void UIDrawList::addItem(const UIItem& item) {
    if (auto* im = dynamic_cast<const Image*>(item.graphic))
        addImage(*im, item);
    else if (auto* t = dynamic_cast<const Text*>(item.graphic))
        addText(*t, item);
    else if (auto* l = dynamic_cast<const UILine*>(item.graphic))
        addLine(*l, item);
}

void UIDrawList::addImage(const Image& image, const UIItem& item) {
    Color color = image.drawColor();
    if (color.a <= 0) return;
    Rect r = item.placement.local;
    if (image.sprite && image.preserveAspect) r = fitAspect(r, *image.sprite);
    // Only an exact zero is dropped; a negative size goes on and draws the image mirrored.
    if (r.width == 0 || r.height == 0) return;
    const Rect* clip = item.clipped ? &item.clip : nullptr;
    auto toScreen = [&](Vector2 unit) { // unit: 0-1 across the rectangle
        return item.placement.toScreenPoint({r.x + unit.x * r.width, r.y + unit.y * r.height});
    };
    float amount = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0) return;

    // Only a partly filled radial image needs the fan further down; a full one is the plain
    // rectangle.
    if (!image.filled || amount >= 1 || image.fillMethod != FillMethod::Radial360) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (image.filled && image.fillMethod == FillMethod::Horizontal) {
            // Origin 1 keeps the far end: an amount of 0.25 leaves 0.75 to 1, against 0 to 0.25
            // for the other origins.
            if (image.fillOrigin == 1)
                lo.x = 1 - amount;
            else
                hi.x = amount;
        } else if (image.filled && image.fillMethod == FillMethod::Vertical) {
            if (image.fillOrigin == 1)
                lo.y = 1 - amount;
            else
                hi.y = amount;
        }
        if (image.isSliced() && image.sprite->width > 0 && image.sprite->height > 0) {
            addSliced(image, r, lo, hi, color, item);
            return;
        }
        Vector2 units[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        Vector2 pos[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = toScreen(units[i]);
            // The sprite is cut along with the rectangle, so a half-filled bar shows half the
            // picture instead of squeezing the whole into it.
            uv[i] = units[i];
        }
        addPolygon(pos, uv, 4, color, image.sprite, clip);
        return;
    }

    // Radial: a fan from the centre along the border, from the origin side, `amount` of a turn.
    static constexpr float kStart[] = {-kPi / 2, 0, kPi / 2, kPi}; // bottom, right, top, left
    float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so clockwise runs downwards.
    float dir = image.fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * kPi;
    std::vector<Vector2> unitPts{{0.5f, 0.5f}};
    auto addAt = [&](float a) { unitPts.push_back(squareBorder(a) * 0.5f + Vector2(0.5f)); };
    addAt(start);
    // Every 45 degrees from a side's middle the border turns at a corner or passes an edge's middle.
    for (float rel = 0; rel < sweep;) {
        // A fill of 0.3 is 108 degrees and stops at 45, 90 and 108. The small addend matters when
        // rounding leaves `rel` a hair under a multiple of 45 degrees: the floor would give the
        // same stop again and the loop would not advance.
        float next = std::min(sweep, (std::floor(rel / (kPi / 4) + 1e-4f) + 1) * (kPi / 4));
        addAt(start + dir * next);
        rel = next;
    }
    std::vector<Vector2> pos, uv;
    for (const Vector2& u : unitPts) {
        pos.push_back(toScreen(u));
        uv.push_back(u);
    }
    // The centre must stay the first point. Past half a turn the outline is no longer convex, but
    // triangles that all start at the centre still cover it exactly.
    addPolygon(pos.data(), uv.data(), pos.size(), color, image.sprite, clip);
}

SliceGrid SliceGrid::of(const Rect& r, Vector4 border, float scale, float spriteW, float spriteH) {
    SliceGrid g;
    // One axis: borders `a` and `c` sprite pixels of a sprite `spriteSize` long, on a span of the
    // rectangle from `start`, `size` long.
    auto axis = [scale](float start, float size, float a, float c, float spriteSize, float(&pos)[4],
                        float(&uv)[4]) {
        // The first border takes what it asks for and the second gets the rest, so the sprite
        // coordinates never run backwards: 20 and 20 on a sprite of 32 become 20 and 12, and both
        // inner lines sit at 0.625.
        a = std::clamp(a, 0.0f, spriteSize);
        c = std::clamp(c, 0.0f, spriteSize - a);
        uv[0] = 0;
        uv[1] = a / spriteSize;
        uv[2] = 1 - c / spriteSize;
        uv[3] = 1;
        a *= scale;
        c *= scale;
        // Borders longer than the rectangle share it in their own proportions.
        float span = std::abs(size);
        if (a + c > span) {
            // Borders of 20 and 40 on a span of 30 give k = 0.5, so 10 and 20, with an empty
            // middle. The sum is above zero here, as it exceeds a span that is not negative.
            float k = span / (a + c);
            a *= k;
            c *= k;
        }
        // A mirrored span is walked backwards: start 100, size -100 and borders of 10 give 100,
        // 90, 10, 0.
        float dir = size < 0 ? -1.0f : 1.0f;
        pos[0] = start;
        pos[1] = start + dir * a;
        pos[2] = start + size - dir * c;
        pos[3] = start + size;
    };
    axis(r.x, r.width, border.x, border.z, spriteW, g.x, g.u);
    axis(r.y, r.height, border.y, border.w, spriteH, g.y, g.v);
    return g;
}

void UIDrawList::addSliced(const Image& image, const Rect& r, Vector2 lo, Vector2 hi, Color color,
                           const UIItem& item) {
    // A negative slice scale counts as 0: the border cells then have no width and are dropped,
    // leaving the middle.
    addSlicedRect(image.sprite, r, image.slice, std::max(0.0f, image.sliceScale), lo, hi, color,
                  item.placement, item.clipped ? &item.clip : nullptr);
}

void UIDrawList::addSlicedRect(const TexturePtr& sprite, const Rect& r, Vector4 border, float scale,
                               Vector2 lo, Vector2 hi, Color color, const WidgetPlacement& placement,
                               const Rect* clip) {
    SliceGrid g = SliceGrid::of(r, border, scale, float(sprite->width), float(sprite->height));
    // The fill cuts the grid: each cell keeps the part inside [lo, hi] of the rectangle.
    float fx0 = r.x + lo.x * r.width, fx1 = r.x + hi.x * r.width;
    float fy0 = r.y + lo.y * r.height, fy1 = r.y + hi.y * r.height;
    // A mirrored rectangle yields its fill edges in reverse, while the cut below expects the low
    // one first.
    if (fx0 > fx1) std::swap(fx0, fx1);
    if (fy0 > fy1) std::swap(fy0, fy1);
    auto cut = [](const float(&pos)[4], const float(&uv)[4], int i, float f0, float f1, float& p0, float& p1,
                  float& t0, float& t1) {
        float a = std::min(pos[i], pos[i + 1]), b = std::max(pos[i], pos[i + 1]);
        p0 = std::max(a, f0);
        p1 = std::min(b, f1);
        if (p1 - p0 <= 1e-6f) return false;
        // Linear along the cell: one from 20 to 80 with coordinates 0.25 to 0.75, cut at 50, takes
        // 0.5. In a mirrored cell the coordinate falls as the position rises, which flips the
        // picture. The width test above has already ruled out a zero divisor.
        auto at = [&](float p) { return uv[i] + (uv[i + 1] - uv[i]) * (p - pos[i]) / (pos[i + 1] - pos[i]); };
        t0 = at(p0);
        t1 = at(p1);
        return true;
    };
    for (int j = 0; j < 3; ++j) {
        float y0, y1, v0, v1;
        if (!cut(g.y, g.v, j, fy0, fy1, y0, y1, v0, v1)) continue;
        for (int i = 0; i < 3; ++i) {
            float x0, x1, u0, u1;
            if (!cut(g.x, g.u, i, fx0, fx1, x0, x1, u0, u1)) continue;
            Vector2 pos[4] = {placement.toScreenPoint({x0, y0}), placement.toScreenPoint({x0, y1}),
                              placement.toScreenPoint({x1, y1}), placement.toScreenPoint({x1, y0})};
            Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
            addPolygon(pos, uv, 4, color, sprite, clip);
        }
    }
}

void UIDrawList::addFocusRing(const WidgetPlacement& placement) {
    const float m = UIFocus::kRingMargin, b = UIFocus::kRingBorder;
    Rect r = placement.local;
    // Grown outwards on each side, whichever way the rectangle runs.
    float sx = r.width < 0 ? -1.0f : 1.0f, sy = r.height < 0 ? -1.0f : 1.0f;
    // With a margin of 4, a width of 50 from x = 10 becomes 58 from x = 6, and a width of -50 from
    // x = 60 becomes -58 from x = 64. The ring is drawn without a clip.
    r = {r.x - sx * m, r.y - sy * m, r.width + 2 * sx * m, r.height + 2 * sy * m};
    addSlicedRect(UIFocus::ringSprite(), r, {b, b, b, b}, UIFocus::kRingSpriteScale, {0, 0}, {1, 1},
                  UIFocus::ringColor, placement, nullptr);
}

void UIDrawList::addLine(const UILine& line, const UIItem& item) {
    Color color = line.drawColor();
    if (color.a <= 0 || line.points.size() < 2) return;
    const Rect* clip = item.clipped ? &item.clip : nullptr;
    linePieces_.clear();
    line.build(item.placement.local, linePieces_);
    // Room for four corners, so a piece may not have more points than that.
    Vector2 pos[4];
    for (const UILine::Piece& piece : linePieces_) {
        for (int i = 0; i < piece.count; ++i)
            pos[i] = item.placement.toScreenPoint(piece.p[i]);
        addPolygon(pos, nullptr, size_t(piece.count), color, nullptr, clip);
    }
}

void UIDrawList::addText(const Text& text, const UIItem& item) {
    if (text.text.empty()) return;
    Color color = text.drawColor();
    if (color.a <= 0) return;
    auto font = text.resolveFont();
    if (!font) return;
    const TextLayoutResult* laid = text.laidOut(item.placement.local);
    if (!laid) return;
    const glm::mat3& m = item.placement.toScreen;
    // The matrix's second column is where one unit of local y lands, so its length is the scale in
    // screen pixels per reference pixel, whatever the rotation.
    float screenPerUnit = glm::length(Vector2(m[1]));
    if (screenPerUnit <= 0) return;
    int raster = Font::rasterSize(float(text.fontSize) * screenPerUnit);
    // Brings glyph boxes, measured in raster pixels, back to reference pixels: font size 20
    // rastered at 30 gives 0.667.
    float unitsPerRasterPixel = float(text.fontSize) / float(raster);
    bool upright = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f;
    const Rect* clip = item.clipped ? &item.clip : nullptr;
    GlyphAtlas& atlas = GlyphAtlas::shared();
    for (const LaidGlyph& lg : laid->glyphs) {
        const Glyph& g = font->glyph(lg.cp, raster);
        if (g.page < 0) continue;
        Vector2 lo = lg.pen + Vector2(g.x0, g.y0) * unitsPerRasterPixel;
        Vector2 hi = lg.pen + Vector2(g.x1, g.y1) * unitsPerRasterPixel;
        Vector2 pos[4] = {item.placement.toScreenPoint(lo), item.placement.toScreenPoint({lo.x, hi.y}),
                          item.placement.toScreenPoint(hi), item.placement.toScreenPoint({hi.x, lo.y})};
        if (upright && raster == int(std::lround(float(text.fontSize) * screenPerUnit))) {
            // Drawn at its raster size: snap to whole pixels so the glyph stays sharp.
            Vector2 d = glm::round(pos[0]) - pos[0];
            for (Vector2& p : pos)
                p += d;
        }
        Vector2 uv[4] = {g.uv0, {g.uv0.x, g.uv1.y}, g.uv1, {g.uv1.x, g.uv0.y}};
        addPolygon(pos, uv, 4, color, atlas.page(g.page), clip);
        ++stats.glyphs;
    }
}

} // namespace velmora
