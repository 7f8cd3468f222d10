/*
 * Loads TrueType faces through stb_truetype, measures text with them and rasterises glyphs into
 * the shared atlas. Metrics stay in font units and are scaled by em / unitsPerEm at each query, so
 * one stored value serves all sizes. Bitmaps depend on size, so glyph() caches them by character
 * and pixel size. registerBuiltins() goes through a cache keyed by file path before it calls
 * load().
 */
#include "engine/ui/Font.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/GameData.h"
#include "engine/ui/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace velmora {

struct Font::Face {
    // Must live as long as `info`: stb_truetype keeps a pointer into these bytes and does not copy
    // them.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 2048;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// Resource name and file, most wanted first.
struct BuiltinFace {
    const char* resource;
    const char* files[2];
};
// Files of an entry are tried in order, so TallLean falls back to the uncondensed bold; nullptr
// means there is no second choice.
constexpr BuiltinFace kBuiltinFaces[] = {
    {"TallLean", {"DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf"}},
    {"PRST", {"DejaVuSans.ttf", nullptr}},
    {"Bold", {"DejaVuSans-Bold.ttf", nullptr}},
    {"Mono", {"DejaVuSansMono.ttf", nullptr}},
};

// Fonts stay loaded for the whole run: the atlas keeps their glyphs, and tests that reset the
// resources register the same objects again instead of reading the files anew.
std::map<std::string, FontPtr>& loadedFonts() {
    static std::map<std::string, FontPtr> fonts;
    return fonts;
}

// Packs two 32-bit values without loss, `a` in the high half. Used for both (character, pixel
// size) and (left, right) pairs.
uint64_t key(char32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

} // namespace

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (error) *error = why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open font file " + path);
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<Font> f(new Font());
    f->path = path;
    // Read whole, in one go: a font file is a few hundred kilobytes, read at start-up.
    auto& d = f->face_->data;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        d.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(size));
        // Trims the buffer to what was really read if the read came up short.
        d.resize(static_cast<size_t>(in.gcount()));
    } else { // not a file that tells its size
        // A failed seek or tell leaves the stream in a failed state, in which it would read
        // nothing.
        in.clear();
        d.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Anything shorter than the 12-byte sfnt header cannot be a font.
    if (d.size() < 12) return fail("not a TrueType font: " + path);
    int offset = stbtt_GetFontOffsetForIndex(d.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->face_->info, d.data(), offset))
        return fail("not a TrueType font: " + path);
    stbtt_GetFontVMetrics(&f->face_->info, &f->face_->ascent, &f->face_->descent, &f->face_->lineGap);
    // Units per em: the scale that maps one em to one pixel, inverted.
    float s = stbtt_ScaleForMappingEmToPixels(&f->face_->info, 1.0f);
    f->face_->unitsPerEm = s > 0 ? 1.0f / s : 2048.0f;
    return f;
}

void Font::registerBuiltins() {
    // Outlives the call, so repeated registration does not log the same missing face again.
    static std::map<std::string, bool> reported;
    for (const BuiltinFace& b : kBuiltinFaces) {
        if (Resources::Has(b.resource)) continue;
        std::string tried, why;
        FontPtr font;
        for (const char* file : b.files) {
            if (!file) continue;
            std::string path = GameData::path(std::string("fonts/") + file, &why);
            if (path.empty()) {
                tried += (tried.empty() ? "" : ", ") + std::string(file);
                continue;
            }
            auto& cache = loadedFonts();
            // Two resources that resolve to the same file share one Font, which keeps the name of
            // the resource that loaded it first.
            if (auto it = cache.find(path); it != cache.end()) {
                font = it->second;
                break;
            }
            if ((font = load(path, &why))) {
                font->name = b.resource;
                cache[path] = font;
                break;
            }
            tried += (tried.empty() ? "" : ", ") + path;
        }
        if (font) {
            Resources::Register<Font>(b.resource, font);
        } else if (!reported[b.resource]) {
            reported[b.resource] = true;
            Log::error("font " + std::string(b.resource) + " is missing: " + why + " (tried " + tried +
                       "; the build copies it from the fonts-dejavu-core package)");
        }
    }
}

float Font::ascent(float em) const {
    // With an ascent of 1900 and 2048 units per em, an em of 32 gives 1900 * 32 / 2048 = 29.7.
    return face_->ascent * em / face_->unitsPerEm;
}
float Font::descent(float em) const {
    return face_->descent * em / face_->unitsPerEm;
}
float Font::lineHeight(float em) const {
    // The descent is negative, so subtracting it adds: 1900 - (-480) + 0 = 2380 units, or 37.2 at
    // an em of 32.
    return (face_->ascent - face_->descent + face_->lineGap) * em / face_->unitsPerEm;
}

bool Font::hasGlyph(char32_t cp) const {
    // Glyph index 0 is the font's "missing glyph" entry.
    return stbtt_FindGlyphIndex(&face_->info, int(cp)) != 0;
}

char32_t Font::drawable(char32_t cp) const {
    // A space passes even if the face lacks one, so it never turns into a visible mark.
    if (cp == ' ' || hasGlyph(cp)) return cp;
    if (hasGlyph(0xFFFD)) return 0xFFFD;
    return '?';
}

float Font::advance(char32_t cp, float em) const {
    int adv = 0, lsb = 0;
    // Measures the substitute that glyph() would draw, so the pen moves by the width of what is
    // shown.
    stbtt_GetCodepointHMetrics(&face_->info, int(drawable(cp)), &adv, &lsb);
    return adv * em / face_->unitsPerEm;
}

float Font::kerning(char32_t a, char32_t b, float em) const {
    uint64_t k = key(a, b);
    auto it = kerning_.find(k);
    if (it == kerning_.end())
        it = kerning_.emplace(k, float(stbtt_GetCodepointKernAdvance(&face_->info, int(a), int(b)))).first;
    return it->second * em / face_->unitsPerEm;
}

int Font::rasterSize(float px) {
    // Rounds up in steps that widen with size: 13 gives 14, 30 gives 32, 50 gives 56, 100 gives
    // 112. Results run from 6 to 192; larger text reuses the 192 raster.
    px = std::max(px, 6.0f);
    if (px <= 24) return int(std::ceil(px / 2)) * 2;
    if (px <= 48) return int(std::ceil(px / 4)) * 4;
    if (px <= 96) return int(std::ceil(px / 8)) * 8;
    return std::min(192, int(std::ceil(px / 16)) * 16);
}

const Glyph& Font::glyph(char32_t cp, int pixelSize) {
    // Substituted before the key is made, so all missing characters share one cache entry per
    // size.
    cp = drawable(cp);
    uint64_t k = key(cp, uint32_t(pixelSize));
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    Glyph g;
    float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, float(pixelSize));
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, int(cp), scale, scale, &ix0, &iy0, &ix1, &iy1);
    int w = ix1 - ix0, h = iy1 - iy0;
    // A blank such as a space has an empty box: it takes no atlas room, keeps page -1 and is still
    // cached.
    if (w > 0 && h > 0) {
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&face_->info, bitmap.data(), w, h, w, scale, scale, int(cp));
        GlyphAtlas& atlas = GlyphAtlas::shared();
        // One pixel of clear border so linear filtering does not bleed a neighbour in.
        GlyphAtlas::Slot s = atlas.allocate(w + 2, h + 2);
        atlas.write({s.page, s.x + 1, s.y + 1}, bitmap.data(), w, h);
        g.page = s.page;
        // The box grows by the same border as the slot, so box and uv stay matched: ix0 = 1 and
        // ix1 = 9 give a 10-pixel slot and x from 0 to 10.
        g.x0 = float(ix0) - 1;
        g.x1 = float(ix1) + 1;
        g.y0 = float(-iy1) - 1; // stb measures y downwards
        g.y1 = float(-iy0) + 1;
        // Bitmap rows run downwards, so the bottom edge is the larger y of the slot.
        g.uv0 = GlyphAtlas::uv(s.x, s.y + h + 2);
        g.uv1 = GlyphAtlas::uv(s.x + w + 2, s.y);
    }
    // References into an unordered_map survive later insertions, so the result stays valid as the
    // cache grows.
    return glyphs_.emplace(k, g).first->second;
}

} // namespace velmora
