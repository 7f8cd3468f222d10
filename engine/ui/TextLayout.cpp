/*
 * Breaks decoded text into lines and places its glyphs in a rectangle whose y axis points up.
 * layout() gets the lines from breakLines(), takes row and column from the alignment, then walks
 * each line with a pen that moves by kerning and advance. Glyphs go into one flat list in which
 * each line records its range. measure() runs the same layout and keeps only the size, so both
 * break lines alike.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace velmora {

namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}

struct Line {
    std::u32string chars;
    float width = 0;
};

// Width of a run of letters, kerned, and the kerning from the letter before it.
float runWidth(const Font& f, std::u32string_view run, float em, char32_t before) {
    float w = 0;
    char32_t prev = before;
    for (char32_t c : run) {
        if (prev) w += f.kerning(prev, c, em);
        w += f.advance(c, em);
        prev = c;
    }
    return w;
}

// Each paragraph yields at least one line, so blank lines and a closing line break keep their
// height. A `maxWidth` of 0 or less turns wrapping off.
std::vector<Line> breakLines(const Font& f, const std::u32string& text, float em, float maxWidth) {
    std::vector<Line> lines;
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        // One paragraph, up to a line break.
        size_t end = text.find(U'\n', i);
        if (end == std::u32string::npos) end = n;
        std::u32string_view para(text.data() + i, end - i);
        Line cur;
        size_t p = 0;
        while (p < para.size()) {
            size_t sp = p;
            while (sp < para.size() && isSpace(para[sp]))
                ++sp;
            size_t we = sp;
            while (we < para.size() && !isSpace(para[we]))
                ++we;
            std::u32string_view spaces = para.substr(p, sp - p), word = para.substr(sp, we - sp);
            char32_t last = cur.chars.empty() ? 0 : cur.chars.back();
            // The blanks and the word after them are weighed together, kerned across both joins; 0
            // as the letter before means no kerning.
            float add =
                runWidth(f, spaces, em, last) + runWidth(f, word, em, spaces.empty() ? last : spaces.back());
            // An empty line accepts the word whatever its width, which lets the loop move on after
            // a break. With maxWidth 100, a line at 60 plus a blank of 10 and a word of 40 makes
            // 110, so the word starts the next line.
            if (maxWidth <= 0 || cur.width + add <= maxWidth || cur.chars.empty()) {
                if (maxWidth > 0 && cur.chars.empty() && add > maxWidth && !word.empty()) {
                    // A word wider than the line: as many letters per line as fit.
                    for (char32_t c : word) {
                        char32_t prev = cur.chars.empty() ? 0 : cur.chars.back();
                        float cw = runWidth(f, std::u32string_view(&c, 1), em, prev);
                        // A line's first letter goes in even when it is too wide, so a very narrow
                        // width gives one letter per line, not empty lines.
                        if (!cur.chars.empty() && cur.width + cw > maxWidth) {
                            lines.push_back(std::move(cur));
                            cur = {};
                            cw = f.advance(c, em);
                        }
                        cur.chars.push_back(c);
                        cur.width += cw;
                    }
                } else {
                    cur.chars.append(spaces);
                    cur.chars.append(word);
                    cur.width += add;
                }
            } else {
                lines.push_back(std::move(cur));
                cur = {};
                p = sp; // the spaces at the break are dropped
                continue;
            }
            p = we;
        }
        // Blanks at the end of a line take no room when aligning.
        while (!cur.chars.empty() && isSpace(cur.chars.back())) {
            char32_t c = cur.chars.back();
            cur.chars.pop_back();
            cur.width -= f.advance(c, em);
        }
        lines.push_back(std::move(cur));
        if (end >= n) break;
        i = end + 1;
    }
    return lines;
}

} // namespace

TextLayoutResult TextLayout::layout(const Font& font, std::string_view utf8, float em, const Rect& area,
                                    TextAnchor alignment, bool wrap, float lineSpacing) {
    TextLayoutResult r;
    std::u32string text = utf8::decode(utf8);
    // Without the carriage returns, CR LF line ends break just like a plain LF.
    std::erase(text, U'\r');
    if (text.empty()) return r;
    auto lines = breakLines(font, text, em, wrap ? area.width : 0);
    float lh = font.lineHeight(em) * lineSpacing;
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;
    float height = lh * float(lines.size());
    // The y of the text's top edge: in an area from 0 to 100, text 40 high starts at 100, 70 or 40
    // for the upper, middle and lower row.
    float top = row == 0   ? area.y + area.height
                : row == 1 ? area.y + (area.height + height) / 2
                           : area.y + height;
    // Half the room added by `lineSpacing` goes above each line: a line height of 20 at 1.5 gives
    // 30, which lowers the baseline by 5.
    float baseline = top - font.ascent(em) - (lh - font.lineHeight(em)) / 2;
    for (const Line& l : lines) {
        TextLine tl;
        tl.first = r.glyphs.size();
        tl.width = std::max(0.0f, l.width);
        tl.baseline = baseline;
        float x = col == 0   ? area.x
                  : col == 1 ? area.x + (area.width - tl.width) / 2
                             : area.x + area.width - tl.width;
        char32_t prev = 0;
        for (char32_t c : l.chars) {
            if (prev) x += font.kerning(prev, c, em);
            // Blanks move the pen but leave no glyph, so `count` can be smaller than the line's
            // number of letters.
            if (!isSpace(c)) r.glyphs.push_back({c, {x, baseline}});
            x += font.advance(c, em);
            prev = c;
        }
        tl.count = r.glyphs.size() - tl.first;
        r.lines.push_back(tl);
        r.size.x = std::max(r.size.x, tl.width);
        baseline -= lh;
    }
    r.size.y = height;
    return r;
}

Vector2 TextLayout::measure(const Font& font, std::string_view utf8, float em, float maxWidth,
                            float lineSpacing) {
    // The area's height of 0 does no harm, as the size comes from the lines alone.
    return layout(font, utf8, em, {0, 0, maxWidth, 0}, TextAnchor::UpperLeft, maxWidth > 0, lineSpacing).size;
}

} // namespace velmora
