#pragma once
// The menu's sprites, painted at start-up and registered as Texture resources under the names the
// menu layouts use. Shapes are white (the layouts tint them) unless said otherwise; sizes are in
// the menu canvas's reference pixels (painted at twice that, so they stay sharp on large screens).
//
// Panels and buttons, with the nine-slice that stretches each to any size without bending its
// corners (layouts: "slice": [...], "sliceScale": 0.5):
//   "menuCard"        280 x 380, corners 22, lighter at the top   slice [48, 48, 48, 48]
//   "menuCardWide"    600 x 170, corners 20                       slice [44, 44, 44, 44]
//   "menuTile"        200 x 120, corners 16                       slice [36, 36, 36, 36]
//   "menuPanel"       560 x 300, corners 24 (dialogs, info)       slice [52, 52, 52, 52]
//   "menuPill"        220 x 64, round ends (Back, Next, dialogs)  slice [68, 0, 68, 0]: 64 high
//   "menuChip"        160 x 52, corners 14 (values, badges)       slice [32, 32, 32, 32]
//   "menuTrack"       240 x 8, round ends (progress bars)         slice [10, 8, 10, 8]
//   "menuDisc"        128 x 128: a filled circle
//   "menuRing"        128 x 128: a circle's outline, 5 px
//   "menuGlow"        256 x 256: a soft round glow, opaque at the centre, clear at the edge
//   "menuShadeDown"   64 x 64: opaque at the top, fading to clear at the bottom (top bars)
//   "menuShadeUp"     64 x 64: opaque at the bottom, fading to clear at the top (bottom bars)
//   "menuBackground"  640 x 360, in colour: the menu's dark navy backdrop with a soft glow
//
// Icons, 128 x 128, white on clear:
//   "iconLock", "iconPlay", "iconCheck", "iconArrowLeft", "iconArrowRight", "iconBack",
//   "iconGear", "iconStore" (a bag), "iconCareer" (a trophy), "iconQuick" (a stopwatch),
//   "iconQuit" (a power sign), "iconDownload", "iconTrain", "iconRoute"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace velmora::authoring {

class MenuSprites {
  public:
    // Registers every sprite (again after the resources were reset); painted once per run.
    static void registerAll();
    // Every name registerAll registers.
    static const std::vector<std::string>& names();
};

} // namespace velmora::authoring
