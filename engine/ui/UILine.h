#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace velmora {

// A polyline drawn in the Graphic's colour: plots, route strips, guides. Points are in the
// rectangle's own space, 0-1 each way (x right, y up), so the line follows the rectangle as it
// is stretched; the width and dashes are in reference pixels, so they scale with the canvas.
// Corners are mitred (bevelled when sharper than about 30 degrees), so a bend has no gap.
class UILine : public Graphic {
  public:
    UILine() { raycastTarget = false; }

    std::vector<Vector2> points;
    float width = 2;
    float dash = 0; // length of each dash; 0: solid
    float gap = 0;  // between dashes; 0: as long as a dash

    // One filled piece of the line: a quad, or a triangle closing a bevelled corner.
    struct Piece {
        Vector2 p[4];
        int count = 4;
    };
    // The pieces in the rectangle `r` (local reference pixels), appended to `out`.
    void build(const Rect& r, std::vector<Piece>& out) const;
    // The same for a polyline already in reference pixels.
    static void strip(const std::vector<Vector2>& pts, float width, std::vector<Piece>& out);
};

} // namespace velmora
