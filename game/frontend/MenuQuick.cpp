#include "game/frontend/MenuScript.h"

// Quick mode's train and conditions screens: built by the quick-mode change.
namespace velmora::game {

void MenuScript::registerQuickBindings() {}
void MenuScript::quickStartUp() {}
void MenuScript::enterTrainScreen() {}
void MenuScript::enterConditionsScreen() {}
void MenuScript::trainPageSwipe(int) {}

} // namespace velmora::game
