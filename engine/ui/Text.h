#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace velmora {

class Font;

// UTF-8 text in one of the registered fonts ("TallLean", "PRST").
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string font = "TallLean";
    int fontSize = 24; // em size in the canvas's reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;         // break lines at the rectangle's width
    float lineSpacing = 1.0f; // multiple of the font's line height

    // The registered font of that name; nullptr (logged once per name) when there is none.
    std::shared_ptr<Font> resolveFont() const;
    // Size of the laid-out text in reference pixels at the rectangle's current width.
    Vector2 preferredSize() const;
    // The text laid out in `area` (local reference pixels); kept until something changes.
    const TextLayoutResult* laidOut(const Rect& area) const;

  private:
    struct Cache {
        std::string text, font;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        float lineSpacing = 1;
        Rect area;
        const Font* fontUsed = nullptr;
        TextLayoutResult result;
        bool valid = false;
    };
    mutable Cache cache_;
};

} // namespace velmora
