/*
 * Looks up the font by name on each use and passes the text to TextLayout, keeping the last layout
 * until one of its inputs changes.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <set>

namespace velmora {

std::shared_ptr<Font> Text::resolveFont() const {
    if (auto f = Resources::Load<Font>(font)) return f;
    // One set serves all Text objects, so a missing name is logged once however many of them use
    // it.
    static std::set<std::string> reported;
    if (reported.insert(font).second) Log::error("Text: no font registered as \"" + font + "\"");
    return nullptr;
}

Vector2 Text::preferredSize() const {
    auto f = resolveFont();
    if (!f) return {0, 0};
    // A width of 0 makes measure() leave the lines unbroken; that also happens with `wrap` on when
    // there is no RectTransform.
    float width = 0;
    if (wrap)
        if (auto* rt = gameObject()->GetComponent<RectTransform>()) width = rt->size().x;
    return TextLayout::measure(*f, text, float(fontSize), width, lineSpacing);
}

const TextLayoutResult* Text::laidOut(const Rect& area) const {
    auto f = resolveFont();
    if (!f) return nullptr;
    Cache& c = cache_;
    // The area's position counts as well as its size, since glyphs are placed in its coordinates.
    bool same = c.valid && c.fontUsed == f.get() && c.text == text && c.font == font &&
                c.fontSize == fontSize && c.alignment == alignment && c.wrap == wrap &&
                c.lineSpacing == lineSpacing && c.area.x == area.x && c.area.y == area.y &&
                c.area.width == area.width && c.area.height == area.height;
    if (!same) {
        c.result = TextLayout::layout(*f, text, float(fontSize), area, alignment, wrap, lineSpacing);
        c.text = text;
        c.font = font;
        c.fontSize = fontSize;
        c.alignment = alignment;
        c.wrap = wrap;
        c.lineSpacing = lineSpacing;
        c.area = area;
        c.fontUsed = f.get();
        c.valid = true;
    }
    // Points into the cache, so a later call with changed inputs overwrites what the caller holds.
    return &c.result;
}

} // namespace velmora
