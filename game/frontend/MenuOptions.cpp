#include "game/frontend/MenuScript.h"

// The options screen: built by the options change.
namespace velmora::game {

void MenuScript::registerOptionsBindings() {}
void MenuScript::optionsStartUp() {}
void MenuScript::switchOption(int i) {
    optionState = i;
}

} // namespace velmora::game
