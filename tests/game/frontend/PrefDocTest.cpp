// docs/PREFERENCES.md lists every key of the table as the table has it, so that the page a
// player reads the store by cannot drift from what the game stores.
#include "game/frontend/PrefKey.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <string>

using namespace velmora::game;

namespace {

// The wording must equal the page's to the letter. A range with only an open upper end reads "0
// upward", a closed one "0 to 2".
std::string rangeText(PrefType type, PrefRange r) {
    if (type == PrefType::String) return "text";
    if (r.min == INT_MIN && r.max == INT_MAX) return "any int";
    if (r.max == INT_MAX) return std::to_string(r.min) + " upward";
    return std::to_string(r.min) + " to " + std::to_string(r.max);
}

std::string blockText(int block) {
    return block == 0 ? "none" : std::to_string(block);
}

// Builds the page's whole table line for one key. Block 0 is tested before the type, so such a key
// shows "not written" whatever first-run value it holds.
std::string row(const PrefKey& k) {
    std::string first = k.block == 0                 ? "not written"
                        : k.type == PrefType::String ? "\"" + std::string(k.firstRunText) + "\""
                                                     : std::to_string(k.firstRun);
    return "| `" + std::string(k.key) + "` | " + rangeText(k.type, k.range) + " | " + first + " | " +
           blockText(k.block) + " | " + std::string(k.meaning) + (k.gameOwn ? " (this game's own key)" : "") +
           " |";
}

std::string row(const PrefFamily& f) {
    // The index names are single characters at positions 0 and 2 of indexNames; the one between
    // them is skipped.
    const std::string a(1, f.indexNames[0]);
    std::string key = "`" + std::string(f.prefix) + "`*" + a + "*";
    // Counts become inclusive ranges, so a count of 15 reads "0 to 14".
    std::string indices = a + " 0 to " + std::to_string(f.aCount - 1);
    // A bCount of 0 marks a family with one index, which has no middle part in its key.
    if (f.bCount > 0) {
        const std::string b(1, f.indexNames[2]);
        key += "`" + std::string(f.middle) + "`*" + b + "*";
        indices += ", " + b + " 0 to " + std::to_string(f.bCount - 1);
    }
    return "| " + key + " | " + rangeText(f.type, f.range) + " | " + std::string(f.firstRun) + " | " +
           blockText(f.block) + " | " + std::string(f.meaning) + "; " + indices + " |";
}

TEST(PreferencesDoc, ListsEveryKeyAsTheTableHasIt) {
    std::ifstream in(std::string(VELMORA_SOURCE_TREE) + "/docs/PREFERENCES.md");
    ASSERT_TRUE(in) << "docs/PREFERENCES.md is missing";
    std::set<std::string> documented, expected;
    // Only lines that open with a backquoted key are compared, which leaves out headings, prose
    // and table heads.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("| `")) documented.insert(line);
    for (const PrefKey* k : prefs::keys)
        expected.insert(row(*k));
    for (const PrefFamily* f : prefs::families)
        expected.insert(row(*f));
    // The sets are compared in both directions, so a row that differs in one word is reported
    // twice, once as the table has it and once as the page has it.
    for (const std::string& r : expected)
        EXPECT_TRUE(documented.contains(r)) << "missing or different in the doc:\n" << r;
    for (const std::string& r : documented)
        EXPECT_TRUE(expected.contains(r)) << "in the doc but not in the table:\n" << r;
}

} // namespace
