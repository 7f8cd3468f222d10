#pragma once
// What the canvases draw in one frame, as textured, coloured triangles in screen pixels (origin
// bottom left), batched: consecutive triangles on the same texture and clip share one command.
// Plain rectangles use the white block of the glyph atlas, so text and rectangles batch together.
// It is built without any GPU, so tests and the benchmark read the same list the renderer draws.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UILine.h"

#include <cstdint>
#include <vector>

namespace velmora {

class Image;
class Text;
struct UIItem;
struct WidgetPlacement;

struct UIVertex {
    Vector2 pos;
    Vector2 uv;
    uint32_t rgba; // red in the low byte
};

struct UIDrawCommand {
    TexturePtr texture;
    uint32_t firstIndex = 0, indexCount = 0;
    Rect clip; // screen pixels
    bool clipped = false;
};

struct UIDrawStats {
    size_t quads = 0; // rectangles and glyphs (a radial fill counts as one)
    size_t triangles = 0;
    size_t drawCalls = 0;
    size_t glyphs = 0;
};

// The lines of a nine-slice image: x and y in the rectangle's local reference pixels (left,
// inner left, inner right, right; bottom ... top) with the sprite coordinates they take.
struct SliceGrid {
    float x[4], y[4], u[4], v[4];
    // `border` left, bottom, right, top in sprite pixels, `scale` reference pixels per sprite pixel.
    static SliceGrid of(const Rect& r, Vector4 border, float scale, float spriteW, float spriteH);
};

class UIDrawList {
  public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    UIDrawStats stats;

    void clear();
    // Everything the shown canvases draw this frame, bottom first.
    void buildFromScene();
    void addItem(const UIItem& item);

    // A convex polygon (a fan from its first point); `texture` null: untextured.
    void addPolygon(const Vector2* pos, const Vector2* uv, size_t n, Color c, const TexturePtr& texture,
                    const Rect* clip);
    // One triangle with a colour per corner (immediate-mode GUI output).
    void addTriangle(const Vector2 pos[3], const Vector2 uv[3], const Color color[3],
                     const TexturePtr& texture, const Rect* clip);
    static uint32_t pack(Color c);

  private:
    void addImage(const Image& image, const UIItem& item);
    void addSliced(const Image& image, const Rect& r, Vector2 lo, Vector2 hi, Color color,
                   const UIItem& item);
    void addSlicedRect(const TexturePtr& sprite, const Rect& r, Vector4 border, float scale, Vector2 lo,
                       Vector2 hi, Color color, const WidgetPlacement& placement, const Rect* clip);
    void addFocusRing(const WidgetPlacement& placement);
    void addText(const Text& text, const UIItem& item);
    void addLine(const UILine& line, const UIItem& item);
    UIDrawCommand& commandFor(const TexturePtr& texture, const Rect* clip);
    std::vector<UILine::Piece> linePieces_; // kept between lines to spare allocations
};

} // namespace velmora
