#include "game/frontend/MenuScript.h"

// The career screens (tiers 1-3, scenarios and their panel): built by the career-screens change.
namespace velmora::game {

void MenuScript::registerCareerBindings() {}
void MenuScript::tierSelect(int) {}
void MenuScript::scenarioSelected(int) {}
void MenuScript::careerStartUp() {}
void MenuScript::enterScenarioScreen() {}
void MenuScript::destroyButtons() {}
void MenuScript::refreshlockimage() {}
void MenuScript::careerSwipe(int) {}

} // namespace velmora::game
