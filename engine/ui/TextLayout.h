#pragma once
// Lines and pen positions of a text inside a rectangle: UTF-8 decoding, word wrap at the
// rectangle's width (a word longer than a line is broken between letters), explicit line
// breaks, kerning, and the nine alignments. All in the rectangle's own units (reference pixels).
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Font;

struct LaidGlyph {
    char32_t cp = 0;
    Vector2 pen{0}; // on the baseline, y up
};

struct TextLine {
    size_t first = 0, count = 0; // into the glyphs
    float width = 0;
    float baseline = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs; // blanks left out
    std::vector<TextLine> lines;
    Vector2 size{0}; // widest line, lines * line height
};

class TextLayout {
  public:
    static TextLayoutResult layout(const Font& font, std::string_view utf8, float em, const Rect& area,
                                   TextAnchor alignment, bool wrap, float lineSpacing = 1.0f);
    // Width and height of the text laid out `maxWidth` wide (no wrap when maxWidth <= 0).
    static Vector2 measure(const Font& font, std::string_view utf8, float em, float maxWidth = 0,
                           float lineSpacing = 1.0f);
};

} // namespace velmora
