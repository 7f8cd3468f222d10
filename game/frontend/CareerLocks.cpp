/*
 * Decides what the career screen shows and lets the player choose, from the stored scenario
 * states, the highest unlocked tier and the availability of downloadable tiers. Entering a tier
 * sets the shared selection in LevelManagement, restores the scenario last pressed there and
 * records whether the tier can be played. The view functions only read state and return filled
 * structures. Tier counts run from 1 to 3, while tier and scenario indices start at 0, so callers
 * must not mix them.
 */
#include "game/frontend/CareerLocks.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/SelectLanguage.h"

#include <cstdlib>

namespace velmora::game::career {
namespace {

void assertTier(int tierCount) {
    VELMORA_ASSERT(tierCount >= 1 && tierCount <= 3, "tier " + std::to_string(tierCount) + " asked for");
}
void assertScenario(int tier, int scenario) {
    VELMORA_ASSERT(tier >= 0 && tier < 3 && scenario >= 0 && scenario < maxScenarios[tier],
                   "scenario " + std::to_string(scenario) + " of tier index " + std::to_string(tier));
}
std::string tr(std::string_view english) {
    return SelectLanguage::messageTranslate(std::string(english));
}

} // namespace

// 0 is locked, above 0 is open, and 2 or more is completed.
int scenarioState(int tier, int scenario) {
    assertScenario(tier, scenario);
    return prefs::tierScenario.getInt(tier, scenario);
}

bool isScenarioOpen(int tier, int scenario) {
    return scenarioState(tier, scenario) > 0;
}

int lastPressedScenario(int tier) {
    VELMORA_ASSERT(tier >= 0 && tier < 3, "tier index " + std::to_string(tier));
    const int s = prefs::lastPressedScenario.getInt(tier);
    // The range tests must come first, because isScenarioOpen asserts on an index outside the
    // tier. The fallback to 0 leaves the stored value as it is.
    if (s < 0 || s >= maxScenarios[tier] || !isScenarioOpen(tier, s)) {
        Log::error("stored " + prefs::lastPressedScenario.key(tier) + " " + std::to_string(s) +
                   " is no open scenario: the tier opens on its first");
        return 0;
    }
    return s;
}

// Gives -1 for tier 1, 0 for tier 2 and 1 for tier 3; a negative result means there is nothing to
// download.
int tierAssetID(int tierCount) {
    assertTier(tierCount);
    return tierCount - 2; // tier 1 is built in
}

// The lock is tested before the download, so available is not called for a locked tier, nor for
// tier 1. With tierUnlocked at 2, tier 3 is locked and tier 2 depends on its asset.
Dependency tierDependency(int tierCount, int tierUnlocked, const AssetAvailable& available) {
    assertTier(tierCount);
    // Tier 1 is open from the first run, even before the stored value has been copied in.
    if (tierCount > 1 && tierUnlocked < tierCount) return Dependency::locked;
    const int id = tierAssetID(tierCount);
    return id < 0 || available(id) ? Dependency::playable : Dependency::downloadable;
}

bool tierLockShown(int tierButton, int tierUnlocked) {
    VELMORA_ASSERT(tierButton == 2 || tierButton == 3,
                   "no lock image over tier " + std::to_string(tierButton));
    return tierUnlocked < tierButton;
}

// Steps one tier up and stays at 3; swipeNTier steps down and stays at 1.
int swipePTier(int tierCount) {
    assertTier(tierCount);
    return tierCount == 3 ? tierCount : tierCount + 1;
}
int swipeNTier(int tierCount) {
    assertTier(tierCount);
    return tierCount == 1 ? tierCount : tierCount - 1;
}

TierView tierView(int tierCount, Dependency dependency) {
    assertTier(tierCount);
    TierView v;
    v.tierName = std::string(routeNameWide[tierCount - 1]);
    v.tierValue = tr("TIER") + " " + std::to_string(tierCount);
    // Only a playable tier turns the buttons on. The 10 in the locked text is just wording; the
    // lock itself comes from tierUnlocked.
    switch (dependency) {
    case Dependency::locked:
        v.lockedText = tr("Complete 10 scenarios of TIER") + " " + std::to_string(tierCount - 1) + "\n" +
                       tr("to unlock TIER") + " " + std::to_string(tierCount);
        break;
    case Dependency::downloadable:
        v.nextLabel = tr("Download");
        break;
    case Dependency::playable:
        v.nextLabel = tr("Play");
        v.showButtons = true;
        break;
    }
    return v;
}

void enterTier(int tierCount, const AssetAvailable& available) {
    assertTier(tierCount);
    LevelManagement::tier = tierCount - 1;
    // The tier must be set before scenarioSelected runs, because that function reads it to find
    // which tier's states and stored choice to use.
    LevelManagement::scenario = lastPressedScenario(LevelManagement::tier);
    MenuScript::dependency = tierDependency(tierCount, MenuScript::tierUnlocked, available);
    scenarioSelected(LevelManagement::scenario);
}

// A locked scenario returns false and leaves both the selection and the stored choice untouched.
bool scenarioSelected(int clickedScenario) {
    const int t = LevelManagement::tier;
    if (!isScenarioOpen(t, clickedScenario)) return false;
    LevelManagement::scenario = clickedScenario;
    prefs::lastPressedScenario.setInt(t, clickedScenario);
    return true;
}

ScenarioButton scenarioButton(int tier, int scenario) {
    const int state = scenarioState(tier, scenario);
    ScenarioButton b;
    b.name = "Scenario " + std::to_string(scenario + 1);
    b.playableIcon = state > 0;
    b.completedMark = state >= 2;
    // The score is read only for completed scenarios; for others scoreText is not set here.
    if (b.completedMark) b.scoreText = std::to_string(prefs::bestScore.getInt(tier, scenario)) + " XP";
    return b;
}

ScenarioPanel loadScenarioData(int a, int b) {
    assertScenario(a, b);
    using L = LevelManagement;
    const int route = L::route[a][b], from = L::from[a][b], to = L::to[a][b];
    // Stations are named by their forward numbers, whichever way the scenario runs.
    ScenarioPanel p;
    p.fromValue = std::string(MenuScript::stationName[route][0][from]);
    p.toValue = std::string(MenuScript::stationName[route][0][to]);
    p.timeValue = std::string(MenuScript::timeNumber[L::time[a][b]]);
    // The absolute value is needed because scenarios also run backwards: tier index 0, scenario
    // index 10 goes from 4 to 2 and shows 2, under the title "SCENARIO 11".
    p.stationValue = std::to_string(std::abs(to - from));
    p.xpValue = std::to_string(L::xpPoint[a][b]) + " XP";
    p.scenarioValue = "SCENARIO " + std::to_string(b + 1);
    p.trainPicture = L::train[a][b];
    p.weatherPicture = L::weather[a][b];
    return p;
}

} // namespace velmora::game::career
