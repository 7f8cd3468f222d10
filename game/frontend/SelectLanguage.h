#pragma once
// The translation lookup. For now every text is English: the word file and the language menu
// come with the localisation.
#include "engine/core/Component.h"

#include <string>

namespace velmora {
class Text;
}

namespace velmora::game {

class SelectLanguage : public Component {
  public:
    bool initialized = false;
    void Initialize() { initialized = true; }
    // English wording in, translation out; the English text while there is no word table.
    static std::string messageTranslate(const std::string& text) { return text; }
    // The current language's font on one text widget; English has the game's own, "TallLean".
    static void changeFont(Text& t);
};

} // namespace velmora::game
