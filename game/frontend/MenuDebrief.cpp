#include "game/frontend/MenuScript.h"

// The debriefing, the penalty screen and career progress: built by the debriefing change.
namespace velmora::game {

void MenuScript::registerDebriefBindings() {}
void MenuScript::debriefStartUp() {}
void MenuScript::enterDebriefing() {}
void MenuScript::unlockTier() {
    CareerProgress::unlockTier();
}

} // namespace velmora::game
