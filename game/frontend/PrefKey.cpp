/*
 * Carries out the guarded reads and checked writes behind the preference declarations, and builds
 * a searchable table of them. Single keys and family members pass through the same int helpers, a
 * family first composing the key's name from its indices. A read that falls back to another value
 * does not write it back, so the stored value stays as it was. The table is built on first use,
 * and findPref keeps an index that points into it.
 */
#include "game/frontend/PrefKey.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace velmora::game {
namespace {

// Only the marker's presence counts, not its value. A block number without a marker reads as not
// applied.
bool blockApplied(int block) {
    for (const PrefKey* m : prefs::markers)
        if (m->block == block) return m->exists();
    return false;
}

// What a key holds, in the terms of the guards in PrefKey.h.
int readInt(const std::string& key, int firstRun, PrefRange range, int block) {
    // Before its first-run block has run, a missing key reads as 0 if its range allows that.
    // tierUnlocked, with range 1 to 3, gives 1 even then, while a missing hint gives 0 before
    // block 4 and 1 after it.
    if (!PlayerPrefs::HasKey(key)) {
        if (block != 0 && blockApplied(block)) return firstRun;
        return range.contains(0) ? 0 : firstRun;
    }
    const int v = PlayerPrefs::GetInt(key, firstRun);
    if (range.contains(v)) return v;
    Log::error("stored preference " + key + " holds " + std::to_string(v) + ", outside " +
               std::to_string(range.min) + " to " + std::to_string(range.max) + ": read as " +
               std::to_string(firstRun));
    return firstRun;
}

// An int outside the range trips the assertion instead of being clamped; only slider values are
// held to the range.
void writeInt(const std::string& key, PrefRange range, int v) {
    VELMORA_ASSERT(range.contains(v),
                   "stored preference " + key + " = " + std::to_string(v) + " is out of range");
    PlayerPrefs::SetInt(key, v);
}

void writeSlider(const std::string& key, PrefRange range, float v) {
    // NaN has to be stopped first: it would pass through the clamp unchanged, and converting it to
    // int is undefined.
    VELMORA_GUARD(!std::isnan(v),
                  "stored preference " + key + ": a slider value that is no number is not stored");
    // Held to the range before the cut, so the conversion to int is always defined.
    const double held =
        std::clamp(static_cast<double>(v), static_cast<double>(range.min), static_cast<double>(range.max));
    // Cuts toward zero, so 7.9 is stored as 7. The clamp works in double because a float would
    // round INT_MAX up to a value that no longer fits an int.
    PlayerPrefs::SetInt(key, static_cast<int>(std::trunc(held)));
}

std::vector<PrefEntry> buildTable() {
    std::vector<PrefEntry> t;
    for (const PrefKey* k : prefs::keys)
        t.push_back({std::string(k->key), k->type, k->range, k->firstRun, k->firstRunText, k->block,
                     k->meaning, k->gameOwn, nullptr});
    // A family with one index has bCount 0, and the max gives it a single pass with b = 0.
    // tierScenario adds 3 * 15 = 45 entries, lastPressedScenario 3.
    for (const PrefFamily* f : prefs::families)
        for (int a = 0; a < f->aCount; ++a)
            for (int b = 0; b < std::max(f->bCount, 1); ++b)
                t.push_back({f->bCount == 0 ? f->key(a) : f->key(a, b), f->type, f->range,
                             f->firstRunOf(a, b), "", f->block, f->meaning, false, f});
    return t;
}

} // namespace

int PrefKey::getInt() const {
    VELMORA_ASSERT(type == PrefType::Int, "stored preference " + std::string(key) + " holds text");
    return readInt(std::string(key), firstRun, range, block);
}
void PrefKey::setInt(int v) const {
    VELMORA_ASSERT(type == PrefType::Int, "stored preference " + std::string(key) + " holds text");
    writeInt(std::string(key), range, v);
}
void PrefKey::setSlider(float v) const {
    VELMORA_ASSERT(type == PrefType::Int, "stored preference " + std::string(key) + " holds text");
    writeSlider(std::string(key), range, v);
}
// A missing text follows the same rule as a missing int: language reads "English" once the marker
// of block 5 exists, and as empty text before.
std::string PrefKey::getString() const {
    VELMORA_ASSERT(type == PrefType::String, "stored preference " + std::string(key) + " holds an int");
    const std::string k(key);
    if (!PlayerPrefs::HasKey(k))
        return block != 0 && blockApplied(block) ? std::string(firstRunText) : std::string();
    return PlayerPrefs::GetString(k, std::string(firstRunText));
}
void PrefKey::setString(const std::string& v) const {
    VELMORA_ASSERT(type == PrefType::String, "stored preference " + std::string(key) + " holds an int");
    PlayerPrefs::SetString(std::string(key), v);
}
bool PrefKey::exists() const {
    return PlayerPrefs::HasKey(std::string(key));
}

void PrefKey::writeFirstRun() const {
    if (type == PrefType::String)
        setString(std::string(firstRunText));
    else
        setInt(firstRun);
}

// The one-index and two-index forms are not interchangeable: each asserts that the family has its
// number of indices.
std::string PrefFamily::key(int a) const {
    VELMORA_ASSERT(bCount == 0 && a >= 0 && a < aCount,
                   std::string(prefix) + std::to_string(a) + " is no stored preference");
    return std::string(prefix) + std::to_string(a);
}
// tierScenario.key(0, 3) gives "Tier0Scenario3"; the indices count from 0 in the stored name too.
std::string PrefFamily::key(int a, int b) const {
    VELMORA_ASSERT(bCount > 0 && a >= 0 && a < aCount && b >= 0 && b < bCount,
                   std::string(prefix) + std::to_string(a) + std::string(middle) + std::to_string(b) +
                       " is no stored preference");
    return std::string(prefix) + std::to_string(a) + std::string(middle) + std::to_string(b);
}
int PrefFamily::getInt(int a) const {
    return readInt(key(a), firstRunOf(a, 0), range, block);
}
int PrefFamily::getInt(int a, int b) const {
    return readInt(key(a, b), firstRunOf(a, b), range, block);
}
void PrefFamily::setInt(int a, int v) const {
    writeInt(key(a), range, v);
}
void PrefFamily::setInt(int a, int b, int v) const {
    writeInt(key(a, b), range, v);
}

// The table must stay unchanged once built, since findPref holds pointers and string views into
// its entries.
const std::vector<PrefEntry>& allPrefs() {
    static const std::vector<PrefEntry> table = buildTable();
    return table;
}

const PrefEntry* findPref(std::string_view key) {
    static const std::unordered_map<std::string_view, const PrefEntry*> byKey = [] {
        std::unordered_map<std::string_view, const PrefEntry*> m;
        // Iterating by reference is essential: the views and pointers must refer to the table's
        // own entries, not to a copy that ends with the loop pass. Should two entries share a key,
        // emplace keeps the first.
        for (const PrefEntry& e : allPrefs())
            m.emplace(e.key, &e);
        return m;
    }();
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}

} // namespace velmora::game
