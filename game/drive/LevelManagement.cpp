/*
 * Expands the scenario rows into tables indexed by tier and scenario, and fills in stored
 * preferences that are not there yet. Awake starts the second job by walking a list of numbered
 * blocks, each guarded by a stored marker, so a later block can add or change values in a store
 * that already has the earlier ones. Whether the language block had run before decides if the
 * language menu is hidden.
 */
#include "game/drive/LevelManagement.h"

#include "engine/core/GameObject.h"
#include "game/frontend/PrefKey.h"

namespace velmora::game {
namespace {

// Calls f for each tier and row, so a column that differs by tier can pick another field:
// train[1][2] takes trainTier1 of row 2, which is 6.
template <class F> constexpr CareerTable makeTable(F f) {
    CareerTable t{};
    for (int tr = 0; tr < 3; ++tr)
        for (int s = 0; s < 15; ++s)
            t[tr][s] = f(tr, scenarioTable[s]);
    return t;
}

// ---- first-run blocks: each writes its values in the order of the preference table
void block1() {
    using namespace prefs;
    tierUnlocked.writeFirstRun();
    trainQR.writeFirstRun();
    routeQR.writeFirstRun();
    fromQR.writeFirstRun();
    toQR.writeFirstRun();
    timeQR.writeFirstRun();
    weatherQR.writeFirstRun();
    helpCounter.writeFirstRun();
    playMeterValue.writeFirstRun();
    totalXPValue.writeFirstRun();
    // Opens the first three scenarios of every tier; the career screen treats 0 as locked and
    // anything above 0 as open.
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 15; ++s)
            tierScenario.setInt(t, s, s < 3 ? 1 : 0);
}
void block2() {
    prefs::carQR.writeFirstRun();
}
void block4() {
    using namespace prefs;
    engineV.writeFirstRun();
    masterV.writeFirstRun();
    roamCount.writeFirstRun();
    for (int n = 0; n <= 6; ++n)
        angleisOn.setInt(n, 1);
    hint.writeFirstRun();
    autohide.writeFirstRun();
    tutorial.writeFirstRun();
    unit.writeFirstRun();
    braking.writeFirstRun();
}
void block5() {
    prefs::language.writeFirstRun();
}
void block6() {
    prefs::graphics.writeFirstRun();
    prefs::playService.setInt(1); // switched on again by block 11
}
// Block 4 writes this key too, so a store that has marker 4 but lacks marker 7 gets its braking
// value written again.
void block7() {
    prefs::braking.writeFirstRun();
}
void block10() {
    prefs::graphicDefault.writeFirstRun();
}
void block11() {
    prefs::playService.writeFirstRun();
}

} // namespace

// clang-format off
const CareerTable LevelManagement::carCount = makeTable([](int t, const ScenarioRow& r) { return t == 1 ? r.carCountTier1 : 3; });
const CareerTable LevelManagement::train    = makeTable([](int t, const ScenarioRow& r) { return t == 0 ? r.trainTier0 : t == 1 ? r.trainTier1 : r.trainTier2; });
const CareerTable LevelManagement::route    = makeTable([](int t, const ScenarioRow&) { return t + 1; });
const CareerTable LevelManagement::spline   = makeTable([](int, const ScenarioRow& r) { return r.spline; });
const CareerTable LevelManagement::from     = makeTable([](int, const ScenarioRow& r) { return r.from; });
const CareerTable LevelManagement::to       = makeTable([](int, const ScenarioRow& r) { return r.to; });
const CareerTable LevelManagement::weather  = makeTable([](int, const ScenarioRow& r) { return r.weather; });
const CareerTable LevelManagement::time     = makeTable([](int, const ScenarioRow& r) { return r.time; });
const CareerTable LevelManagement::xpPoint  = makeTable([](int t, const ScenarioRow&) { return t == 2 ? 1000 : 400; });

const std::array<LevelManagement::FirstRunBlock, 8> LevelManagement::firstRunBlocks = {{
    { 1, &prefs::initPrefs,   block1  },
    { 2, &prefs::initPrefs2,  block2  },
    { 4, &prefs::initPrefs4,  block4  },
    { 5, &prefs::initPrefs5,  block5  },
    { 6, &prefs::initPrefs6,  block6  },
    { 7, &prefs::initPrefs7,  block7  },
    { 10, &prefs::initPrefs10, block10 },
    { 11, &prefs::initPrefs11, block11 },
}};
// clang-format on

bool LevelManagement::firstRunStep() {
    // Stays false on the run that writes block 5 itself, because only a marker found already
    // present sets it.
    bool languageChosenBefore = false;
    for (const FirstRunBlock& b : firstRunBlocks) {
        if (b.marker->exists()) {
            if (b.number == 5) languageChosenBefore = true;
            continue;
        }
        b.marker->writeFirstRun();
        b.write();
    }
    return languageChosenBefore;
}

void LevelManagement::Awake() {
    languageMenu = GameObject::Find("LanguageMenu");
    // firstRunStep stands first in the condition so that the preferences are written even when no
    // language menu was found.
    if (firstRunStep() && languageMenu) languageMenu->SetActive(false);
}

void LevelManagement::resetStatics() {
    tier = 0;
    scenario = 0;
}

} // namespace velmora::game
