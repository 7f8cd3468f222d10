#pragma once
// A TrueType face, measured in em pixels and rasterised on demand into the shared glyph atlas.
// The built-in faces are Debian's DejaVu fonts, which the build copies into the game data
// (fonts/), and are registered as resources:
//   "TallLean" condensed bold (DejaVu Sans Condensed Bold), "PRST" regular (DejaVu Sans),
//   "Bold" (DejaVu Sans Bold), "Mono" (DejaVu Sans Mono).
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace velmora {

// A glyph's bitmap in the atlas and its box around the pen, in pixels of its raster size, y up.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vector2 uv0{0}, uv1{0}; // bottom left, top right
    int page = -1;          // -1: nothing to draw (a blank)
};

class Font {
  public:
    std::string name;
    std::string path;

    // Reads a .ttf file; nullptr and a message in `error` when it is missing or not a font.
    static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
    // Registers the built-in faces that are not registered yet; a missing file is logged once.
    static void registerBuiltins();

    // Metrics for an em of `em` pixels (any unit: reference pixels measure in reference pixels).
    float ascent(float em) const;
    float descent(float em) const; // negative: below the baseline
    float lineHeight(float em) const;
    float advance(char32_t cp, float em) const;
    float kerning(char32_t left, char32_t right, float em) const;
    bool hasGlyph(char32_t cp) const;
    // `cp` itself, else the replacement mark, else '?'.
    char32_t drawable(char32_t cp) const;

    // The glyph rasterised at a pixel size (use rasterSize to pick one), placed in the atlas.
    const Glyph& glyph(char32_t cp, int pixelSize);
    // The raster size used for text shown at `screenPixels` per em: a few steps, so that
    // scaled and animated text does not fill the atlas with every size in between.
    static int rasterSize(float screenPixels);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

  private:
    Font();
    struct Face;
    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    mutable std::unordered_map<uint64_t, float> kerning_; // font units, by pair
};

using FontPtr = std::shared_ptr<Font>;

} // namespace velmora
