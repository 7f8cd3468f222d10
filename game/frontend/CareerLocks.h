#pragma once
// The career screens' rules without their widgets: which tiers and scenarios the stored progress
// opens, how a scenario button and the scenario panel read, and the tier view's texts. The menu
// screens call these and put the results on screen.
#include "game/frontend/MenuScript.h"

#include <functional>
#include <string>
#include <string_view>

namespace velmora::game {

// Whether a downloadable catalogue entry is on the device (0 tier-2 environment, 1 tier-3
// environment, 2 trains 3-6, 3 trains 7-11); the local content registry answers.
using AssetAvailable = std::function<bool(int id)>;

namespace career {

inline constexpr int maxScenarios[3] = {15, 15, 15};
inline constexpr std::string_view routeNameWide[3] = {
    "MADRID      ⇌       BARCELONA", "AUGSBURG      ⇌       MUNICH", "PARIS      ⇌       MILAN"};

// ---- progress
// Stored state of a scenario: 0 locked, 1 open, 2 completed.
int scenarioState(int tier, int scenario);
bool isScenarioOpen(int tier, int scenario);
// The scenario a tier opens on: its stored "LastPressedScenario", or the first scenario when
// the stored one is past the table or not open.
int lastPressedScenario(int tier);

// ---- tier lock (tierCount 1-3)
// Catalogue entry of a tier's environment; -1: built in.
int tierAssetID(int tierCount);
Dependency tierDependency(int tierCount, int tierUnlocked, const AssetAvailable& available);
// The lock image over tier button (and quick-mode route button) 2 or 3.
bool tierLockShown(int tierButton, int tierUnlocked);
// Swipes on the scenario screen: the tier shown next, unchanged past either end.
int swipePTier(int tierCount);
int swipeNTier(int tierCount);

struct TierView {
    std::string tierName;   // "tierName"
    std::string tierValue;  // "tierValue"
    std::string lockedText; // "panelLockedValue", while locked
    std::string nextLabel;  // empty while locked
    bool showButtons = false;
};
TierView tierView(int tierCount, Dependency dependency);

// ---- entering a tier and choosing a scenario
// Entering the scenario screen or swiping to a tier: sets `tier` and `scenario`, and the lock
// state `dependency` of the tier.
void enterTier(int tierCount, const AssetAvailable& available);
// A scenario button: false, and nothing changes, when the scenario is not open.
bool scenarioSelected(int clickedScenario);

struct ScenarioButton {
    std::string name;          // "Scenario " + b
    bool playableIcon = false; // else the locked icon
    bool completedMark = false;
    std::string scoreText; // best score + " XP", completed scenarios only
};
ScenarioButton scenarioButton(int tier, int scenario);

// The scenario panel of tier `a`, scenario `b`.
struct ScenarioPanel {
    std::string fromValue;     // "CfromValue"
    std::string toValue;       // "CtoValue"
    std::string timeValue;     // "CtimeValue"
    std::string stationValue;  // "CstationValue": the number of stops
    std::string xpValue;       // "CxpValue"
    std::string scenarioValue; // "CscenarioValue"
    int trainPicture = 0;
    int weatherPicture = 0;
};
ScenarioPanel loadScenarioData(int a, int b);

} // namespace career
} // namespace velmora::game
