#pragma once
// The career: the nine scenario tables [tier][scenario] and the career selection, and the
// first-run step of the stored preferences, run when the menu scene is created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

#include <array>

namespace velmora::game {

struct PrefKey;

// One career scenario as the scenario table lays it out; every tier shares from, to, spline,
// weather and time; trains differ per tier; only tier 1 varies the middle-car count.
struct ScenarioRow {
    int from, to, spline, weather, time;
    int trainTier0, trainTier1, trainTier2;
    int carCountTier1;
};

// clang-format off
inline constexpr ScenarioRow scenarioTable[15] = {
    //  from to spline weather time  train t0 t1 t2  cars t1
    {   1,   2,  0,     1,      1,         1,  4,  7,    3 }, //  0
    {   2,   1,  1,     2,      4,         2,  5,  8,    3 }, //  1
    {   1,   3,  0,     3,      3,         1,  6,  9,    1 }, //  2
    {   2,   3,  0,     4,      2,         1,  3, 10,    3 }, //  3
    {   3,   1,  1,     1,      5,         2,  4, 11,    3 }, //  4
    {   2,   4,  0,     2,      3,         2,  5,  7,    3 }, //  5
    {   4,   1,  1,     3,      1,         1,  6,  8,    1 }, //  6
    {   2,   5,  0,     5,      4,         2,  3,  9,    3 }, //  7
    {   3,   5,  0,     1,      3,         1,  4, 10,    3 }, //  8
    {   3,   6,  0,     2,      2,         1,  5, 11,    3 }, //  9
    {   4,   2,  1,     1,      4,         2,  6,  7,    1 }, // 10
    {   5,   2,  1,     1,      2,         1,  3,  8,    3 }, // 11
    {   1,   5,  0,     5,      1,         1,  4,  9,    3 }, // 12
    {   1,   6,  0,     3,      5,         2,  5, 10,    3 }, // 13
    {   6,   1,  1,     4,      3,         2,  6, 11,    1 }, // 14
};
// clang-format on

using CareerTable = std::array<std::array<int, 15>, 3>;

class LevelManagement : public Component {
  public:
    // ---- career selection, written by the menu
    static inline int tier = 0;     // 0-2
    static inline int scenario = 0; // 0-14

    // ---- career tables [tier][scenario]
    static const CareerTable carCount;
    static const CareerTable train;
    static const CareerTable route;
    static const CareerTable spline;
    static const CareerTable from;
    static const CareerTable to;
    static const CareerTable weather;
    static const CareerTable time;
    static const CareerTable xpPoint;

    // ---- first-run step of the stored preferences
    struct FirstRunBlock {
        int number;
        const PrefKey* marker;
        void (*write)();
    };
    static const std::array<FirstRunBlock, 8> firstRunBlocks;
    // Runs every block whose marker is absent, in order, marker first. Returns true when the
    // language block had already run (the language menu is then hidden).
    static bool firstRunStep();

    Ref<GameObject> languageMenu; // "LanguageMenu"

    // ---- engine callbacks
    void Awake() override;

    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "LevelManagement", &LevelManagement::resetStatics);
};

} // namespace velmora::game
