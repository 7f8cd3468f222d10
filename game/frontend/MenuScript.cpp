#include "game/frontend/MenuScript.h"

// Navigation and start-up: built by the menu-navigation change; until then the menu does nothing.
namespace velmora::game {

void MenuScript::resetStatics() {
    gameType = loadedScene = menuState = previousState = menuEntry = tierUnlocked = 0;
    dependency = Dependency::locked;
    routeCount = trainCount = trainPage = carCount = fromCount = toCount = weatherCount = timeCount =
        roamCount = 0;
    scaling = swiping = debriefing = false;
    lastScores = {};
    lastScoresSet = false;
}

bool MenuScript::isAssetAvailable(int) {
    return true;
}

void MenuScript::registerBindings() {
    registerNavigationBindings();
    registerCareerBindings();
    registerQuickBindings();
    registerOptionsBindings();
    registerDebriefBindings();
}

void MenuScript::registerNavigationBindings() {}
void MenuScript::Awake() {}
void MenuScript::Start() {}
void MenuScript::Update() {}
void MenuScript::homeScreenFunc(int) {}
void MenuScript::backButton() {}
void MenuScript::nextButton() {}
void MenuScript::buttonPressDown(int) {}
void MenuScript::buttonPressUp(int) {}
void MenuScript::swipeP(int) {}
void MenuScript::swipeN(int) {}
void MenuScript::velmora2func() {}
void MenuScript::menuStateCheck(int) {}
void MenuScript::topBarSwitch(int) {}
void MenuScript::BackNextSwitch(int) {}
void MenuScript::launchDrive() {}
void MenuScript::loadReset(int) {}
void MenuScript::setBottomBar(const std::string&) {}
void MenuScript::setNextLabel(const std::string&) {}
void MenuScript::showNext(bool) {}
Routine MenuScript::startUp() {
    co_return;
}

} // namespace velmora::game
