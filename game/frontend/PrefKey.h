#pragma once
// Every stored preference of the game, declared once: key, type, first-run value, the first-run
// block that writes it (0: never written there, reads 0 or "") and its meaning. Code reads and
// writes preferences only through these declarations, never through literal keys; the table
// (allPrefs) lists every key the game may store, the families spelled out one key each.
//
// Reads are guarded, since the file is the player's own and outlives every build:
//   - a stored int outside the key's range, or a key holding the other kind, reads as its
//     first-run value (a hand-edited or damaged value never indexes past a table);
//   - a key missing although its first-run block has run (the game was stopped between the
//     block's marker and its values) reads as its first-run value, not as 0.
// Writes outside the range are the caller's error.
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::game {

enum class PrefType { Int, String };

// Values a stored int may take, both ends included.
struct PrefRange {
    int min = INT_MIN;
    int max = INT_MAX;
    constexpr bool contains(int v) const { return v >= min && v <= max; }
};

struct PrefKey {
    std::string_view key;
    PrefType type;
    int firstRun;                  // int keys
    std::string_view firstRunText; // string keys
    int block;                     // first-run block that writes it; 0: none
    std::string_view meaning;
    PrefRange range = {};
    bool gameOwn = false; // a key of this game's own making (the stop aid), marked in the docs

    int getInt() const;
    void setInt(int v) const;
    // A slider's value: cut to its whole part, held to the key's range; NaN is not stored.
    void setSlider(float v) const;
    std::string getString() const;
    void setString(const std::string& v) const;
    bool exists() const;
    // Writes the first-run value.
    void writeFirstRun() const;
};

// Keys made of parts: prefix + a, or prefix + a + middle + b ("Tier" + t + "Scenario" + s), with
// a in 0..aCount-1 and b in 0..bCount-1 (bCount 0: one index only).
struct PrefFamily {
    std::string_view prefix;
    std::string_view middle;
    PrefType type;
    int block;
    std::string_view firstRun; // the rule, in words
    std::string_view meaning;
    int aCount;
    int bCount;
    PrefRange range;
    int (*firstRunOf)(int a, int b); // the rule, for each member
    std::string_view indexNames;     // what a and b count: "t s" (tier, scenario), "n" (view)

    std::string key(int a) const;
    std::string key(int a, int b) const;
    int getInt(int a) const;
    int getInt(int a, int b) const;
    void setInt(int a, int v) const;
    void setInt(int a, int b, int v) const;
};

// One key of the table, families spelled out.
struct PrefEntry {
    std::string key;
    PrefType type;
    PrefRange range;
    int firstRun;
    std::string_view firstRunText;
    int block;
    std::string_view meaning;
    bool gameOwn;
    const PrefFamily* family; // null for a key of its own
};

namespace prefs {
using enum PrefType;

inline constexpr PrefRange flag{0, 1};
inline constexpr PrefRange upward{0, INT_MAX};

// ---- career progress
inline constexpr PrefKey tierUnlocked{"tierUnlocked", Int, 1, "", 1, "highest open career tier 1-3", {1, 3}};
// clang-format off
inline constexpr PrefFamily tierScenario{
    "Tier", "Scenario", Int, 1, "1 for scenarios 0-2, 0 for 3-14",
    "career scenario state: 0 locked, 1 open, 2 completed",
    3, 15, {0, 2}, [](int, int s) { return s < 3 ? 1 : 0; }, "t s"};
inline constexpr PrefFamily lastPressedScenario{
    "LastPressedScenario", "", Int, 0, "not written", "scenario last selected on a tier",
    3, 0, {0, 14}, [](int, int) { return 0; }, "t"};
inline constexpr PrefFamily bestScore{
    "BestScoreT", "S", Int, 0, "not written", "best total score of a scenario",
    3, 15, {}, [](int, int) { return 0; }, "t s"};
// clang-format on
inline constexpr PrefKey careerLevel{"careerLevel", Int, 0, "", 0, "career level", upward};
inline constexpr PrefKey previousTotal{
    "previousTotal", Int, 0, "", 0, "experience toward the next career level"};
inline constexpr PrefKey totalXPValue{"totalXPValue", Int, 0, "", 1, "total experience points"};
inline constexpr PrefKey playMeterValue{"playMeterValue", Int, 0, "", 1, "quick-mode drives completed"};

// ---- quick-mode selection
inline constexpr PrefKey trainQR{"trainQR", Int, 1, "", 1, "selected train 1-12", {1, 12}};
inline constexpr PrefKey routeQR{"routeQR", Int, 1, "", 1, "selected route 1-3", {1, 3}};
inline constexpr PrefKey fromQR{"fromQR", Int, 1, "", 1, "first station 1-6, forward numbering", {1, 6}};
inline constexpr PrefKey toQR{"toQR", Int, 2, "", 1, "last station 1-6, forward numbering", {1, 6}};
inline constexpr PrefKey timeQR{"timeQR", Int, 1, "", 1, "time of day 1-5", {1, 5}};
inline constexpr PrefKey weatherQR{"weatherQR", Int, 1, "", 1, "weather 1-5", {1, 5}};
inline constexpr PrefKey carQR{"carQR", Int, 3, "", 2, "number of cars 1-5", {1, 5}};
inline constexpr PrefKey roamCount{"roamCount", Int, 0, "", 4, "1 = free roam", flag};

// ---- options
inline constexpr PrefKey hint{"hint", Int, 1, "", 4, "1 = advisory HUD messages are shown", flag};
inline constexpr PrefKey autohide{"autohide", Int, 0, "", 4, "1 = the driving HUD side bar hides itself",
                                  flag};
inline constexpr PrefKey stopAid{
    "stopAid", Int, 0, "", 0, "1 = the HUD's station card shows where the train would come to rest",
    flag,      true};
inline constexpr PrefKey tutorial{"tutorial", Int, 0, "", 4, "1 = show the help messages in the next drive",
                                  flag};
inline constexpr PrefKey unit{
    "unit", Int, 1, "", 4, "1 = kilometres per hour (KMPH), 0 = miles per hour (MPH)", flag};
inline constexpr PrefKey braking{
    "braking", Int, 1, "", 4, "1 = simple braking, 0 = separate brake lever (blocks 4, 7)", flag};
inline constexpr PrefKey graphics{"graphics", Int, 0, "", 6, "1 = reduced detail", flag};
inline constexpr PrefKey graphicDefault{
    "graphicDefault", Int, 0, "", 10, "0 = the next drive measures the frame rate; 1 = no measurement", flag};
inline constexpr PrefKey playService{
    "playService", Int, 0, "", 11, "0 = game services on (block 6 wrote 1 before block 11), 1 = off", flag};
inline constexpr PrefKey engineV{"engineV", Int, 5, "", 4, "engine-sound volume slider value"};
inline constexpr PrefKey masterV{"masterV", Int, 10,
                                 "",        4,   "master volume slider value (volume = value / 10)"};
// clang-format off
inline constexpr PrefFamily angleisOn{
    "angleisOn", "", Int, 4, "1 for views 0-6", "1 = camera view n takes part in the camera cycle",
    7, 0, flag, [](int, int) { return 1; }, "n"};
// clang-format on
inline constexpr PrefKey language{"Language", String, 0, "English", 5, "name of the chosen language"};

// ---- other
inline constexpr PrefKey popCount{"popCount", Int, 0, "", 0, "menu starts not coming from a drive"};
inline constexpr PrefKey helpCounter{"helpCounter", Int, 0, "", 1, "drives that began with automatic help"};
inline constexpr PrefKey lastUsedCam{
    "lastUsedCam", Int, 0, "", 0, "last camera view placed, -1 to 5 (the station view 6 never)", {-1, 5}};
inline constexpr PrefKey pressedStorePage{
    "PressedStorePage", Int, 0, "", 0, "content store tab to open 0-3", {0, 3}};
inline constexpr PrefKey xmlString{"XMLString", String, 0, "", 0, "local copy of the XML version list"};
inline constexpr PrefKey bundleCode{"BundleCode", Int, 0,
                                    "",           0,   "content-bundle code of the build that last ran"};

// ---- first-run markers: a block already applied
inline constexpr PrefKey initPrefs{"initPrefs", Int, 1, "", 1, "first-run block 1 applied"};
inline constexpr PrefKey initPrefs2{"initPrefs2", Int, 1, "", 2, "first-run block 2 applied"};
inline constexpr PrefKey initPrefs4{"initPrefs4", Int, 1, "", 4, "first-run block 4 applied"};
inline constexpr PrefKey initPrefs5{"initPrefs5", Int, 1, "", 5, "first-run block 5 applied"};
inline constexpr PrefKey initPrefs6{"initPrefs6", Int, 1, "", 6, "first-run block 6 applied"};
inline constexpr PrefKey initPrefs7{"initPrefs7", Int, 1, "", 7, "first-run block 7 applied"};
inline constexpr PrefKey initPrefs10{"initPrefs10", Int, 1, "", 10, "first-run block 10 applied"};
inline constexpr PrefKey initPrefs11{"initPrefs11", Int, 1, "", 11, "first-run block 11 applied"};

// ---- the table
inline constexpr const PrefKey* keys[] = {
    &tierUnlocked, &careerLevel, &previousTotal,  &totalXPValue, &playMeterValue,   &trainQR,
    &routeQR,      &fromQR,      &toQR,           &timeQR,       &weatherQR,        &carQR,
    &roamCount,    &hint,        &autohide,       &stopAid,      &tutorial,         &unit,
    &braking,      &graphics,    &graphicDefault, &playService,  &engineV,          &masterV,
    &language,     &popCount,    &helpCounter,    &lastUsedCam,  &pressedStorePage, &xmlString,
    &bundleCode,   &initPrefs,   &initPrefs2,     &initPrefs4,   &initPrefs5,       &initPrefs6,
    &initPrefs7,   &initPrefs10, &initPrefs11,
};
inline constexpr const PrefFamily* families[] = {&tierScenario, &lastPressedScenario, &bestScore, &angleisOn};
// The marker of each first-run block.
inline constexpr const PrefKey* markers[] = {&initPrefs,  &initPrefs2, &initPrefs4,  &initPrefs5,
                                             &initPrefs6, &initPrefs7, &initPrefs10, &initPrefs11};
} // namespace prefs

// Every key the game may store, in table order, each family spelled out member by member.
const std::vector<PrefEntry>& allPrefs();
// The entry of a stored key; null for a key outside the table.
const PrefEntry* findPref(std::string_view key);

} // namespace velmora::game
