/*
 * Packs glyph bitmaps left to right in shelves on square RGBA pages. A slot from allocate goes to
 * write, which fills in alpha alone. Slots are not freed, and only the last page takes new ones.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr int kWhite = 4; // the white block's side, top left of every page
}

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::addPage() {
    auto t = std::make_shared<Texture>();
    t->name = "GlyphAtlas" + std::to_string(pages_.size());
    t->width = t->height = kPageSize;
    // All texels start as transparent white, so linear filtering at a glyph's edge blends alpha
    // and leaves the colour white.
    t->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    for (size_t i = 0; i < t->pixels.size(); i += 4)
        t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = 255;
    // Pixel rows are stored bottom first, hence the flip. whiteUV falls between four opaque texels
    // here, so filtering reads full alpha.
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            t->pixels[(static_cast<size_t>(kPageSize - 1 - y) * kPageSize + x) * 4 + 3] = 255;
    t->filterLinear = true;
    t->repeat = false;
    t->mipmaps = false;
    pages_.push_back(std::move(t));
    x_ = kWhite + 1;
    y_ = 0;
    rowHeight_ = kWhite;
}

GlyphAtlas::Slot GlyphAtlas::allocate(int w, int h) {
    w = std::min(w, kPageSize);
    h = std::min(h, kPageSize);
    if (pages_.empty()) addPage();
    // One texel stays free between neighbours and shelves, so filtering does not pull in another
    // glyph.
    if (x_ + w > kPageSize) { // next shelf
        y_ += rowHeight_ + 1;
        x_ = 0;
        rowHeight_ = 0;
    }
    if (y_ + h > kPageSize) addPage();
    Slot s{pageCount() - 1, x_, y_};
    x_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return s;
}

void GlyphAtlas::write(const Slot& s, const unsigned char* coverage, int w, int h) {
    Texture& t = *pages_[static_cast<size_t>(s.page)];
    for (int row = 0; row < h && s.y + row < kPageSize; ++row)
        for (int col = 0; col < w && s.x + col < kPageSize; ++col) {
            // Rows step by the w passed in, even where the page edge cuts the copy short.
            size_t at = (static_cast<size_t>(kPageSize - 1 - (s.y + row)) * kPageSize + (s.x + col)) * 4;
            t.pixels[at + 3] = coverage[row * w + col];
        }
    t.touch();
}

bool GlyphAtlas::isPage(const Texture* t) const {
    return std::any_of(pages_.begin(), pages_.end(), [&](const TexturePtr& p) { return p.get() == t; });
}

} // namespace velmora
