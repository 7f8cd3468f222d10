#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <vector>

namespace velmora {

// Pages of rasterised glyphs shared by every font and size, so the text and the plain
// rectangles of a canvas can go to the GPU in one draw call. Each page keeps a small white
// block whose centre texel untextured quads use.
class GlyphAtlas {
  public:
    static constexpr int kPageSize = 1024;
    struct Slot {
        int page = -1, x = 0, y = 0; // top-left pixel, rows counted from the top
    };

    static GlyphAtlas& shared();
    // Room for a w x h bitmap; a new page when the current one is full.
    Slot allocate(int w, int h);
    // Copies an 8-bit coverage bitmap (rows top to bottom) into a slot as white with alpha.
    void write(const Slot& s, const unsigned char* coverage, int w, int h);
    const TexturePtr& page(int i) const { return pages_[static_cast<size_t>(i)]; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Texture coordinates of a slot pixel's corner (x, y from the top left).
    static Vector2 uv(int x, int y) { return {float(x) / kPageSize, 1.0f - float(y) / kPageSize}; }
    static Vector2 whiteUV() { return uv(2, 2); }
    bool isPage(const Texture* t) const;

  private:
    void addPage();
    std::vector<TexturePtr> pages_;
    int x_ = 0, y_ = 0, rowHeight_ = 0;
};

} // namespace velmora
