/*
 * Sets a text widget's font to TallLean, whatever it was before.
 */
#include "game/frontend/SelectLanguage.h"

#include "engine/ui/Text.h"

namespace velmora::game {

void SelectLanguage::changeFont(Text& t) {
    t.font = "TallLean";
}

} // namespace velmora::game
