#pragma once
// The menu's sprites, painted at start-up and registered as Texture resources under the names the
// menu layouts use. Shapes are white (the layouts tint them) unless said otherwise; sizes are in
// the menu canvas's reference pixels (painted at twice that, so they stay sharp on large screens).
//
// Panels and buttons:
//   "menuCard"        280 x 380, corners 22: a home-screen card, lighter at the top
//   "menuCardWide"    600 x 170, corners 20: a wide card (store items, lists)
//   "menuTile"        200 x 120, corners 16: a small tile (scenario, train, option buttons)
//   "menuPanel"       560 x 300, corners 24: a dialog or info panel
//   "menuPill"        220 x 64, fully round ends: Back, Next and dialog buttons
//   "menuChip"        160 x 52, corners 14: a small value chip (top bar)
//   "menuTrack"       240 x 12, fully round ends: a progress bar's track and fill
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
