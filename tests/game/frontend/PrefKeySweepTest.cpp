// Every key the game stores is in the key table: the source tree is read for the prefs::
// names, the literal keys handed to the store and keys declared outside the table's header.
#include "tests/game/frontend/PrefKeySweep.h"
#include "game/frontend/PrefKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora::game;
using namespace velmora::gametest;

namespace {

// Matches the whole path, folders included, and gives null when there is no such file. The pointer
// goes into the caller's vector, so it holds only while that vector lives unchanged.
const SourceFile* fileAt(const std::vector<SourceFile>& files, const std::string& path) {
    auto it = std::find_if(files.begin(), files.end(), [&](const SourceFile& f) { return f.path == path; });
    return it == files.end() ? nullptr : &*it;
}

// The names come from the header text passed in, but the keys come from the compiled table. A
// small test header therefore still knows a stored key such as "Language", while it knows only the
// prefs:: names it declares itself.
KnownKeys knownKeys(const std::string& headerText) {
    KnownKeys k;
    for (const PrefEntry& e : allPrefs())
        k.keys.insert(e.key);
    for (const auto& [name, key] : declaredNames(headerText))
        k.names.insert(name);
    return k;
}

// The tree is read on the first call and kept until the program ends, so the tests share one
// reading and the pointers fileAt takes into it stay valid.
const std::vector<SourceFile>& tree() {
    static const std::vector<SourceFile> files = readSources(VELMORA_SOURCE_TREE);
    return files;
}

TEST(PrefKeySweep, TheTreeStoresOnlyKeysOfTheTable) {
    const SourceFile* header = fileAt(tree(), "game/frontend/PrefKey.h");
    // With a wrong root there would be no files, so no findings, and the sweep would pass without
    // checking anything. Asking for two files from different folders rules that out, and the
    // assert also stops the test before header is used as null.
    ASSERT_TRUE(header && fileAt(tree(), "game/drive/Game.cpp")) << "no tree read at " VELMORA_SOURCE_TREE;
    // Adds one failure for each finding instead of stopping at the first, so a single run shows
    // them all.
    for (const KeyFinding& f : sweepKeys(tree(), knownKeys(header->text)))
        ADD_FAILURE() << f.where() << ": " << f.message;
}

// A key declared in the header but left out of the lists would be stored and never documented.
TEST(PrefKeySweep, EveryKeyTheHeaderDeclaresIsListed) {
    const SourceFile* header = fileAt(tree(), "game/frontend/PrefKey.h");
    ASSERT_TRUE(header);
    std::vector<std::string> declared, listed;
    // Ranges and lists have an empty key and are passed over. A family gives its prefix, which is
    // why the prefixes of prefs::families are put beside the plain keys below.
    for (const auto& [name, key] : declaredNames(header->text))
        if (!key.empty()) declared.push_back(key);
    for (const PrefKey* k : prefs::keys)
        listed.emplace_back(k->key);
    for (const PrefFamily* f : prefs::families)
        listed.emplace_back(f->prefix);
    // The map runs in order of name and the lists in their own order, so both sides are sorted
    // before comparing. They stay vectors, not sets, so that a key listed twice still fails.
    std::sort(declared.begin(), declared.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(declared, listed);
}

// One declaration of each kind: a range, a key, a family and a list. It declares hint and
// angleisOn, which the sweep cases use, and leaves out volume, which they expect to be reported.
const char* const kHeader = "namespace prefs {\n"
                            "inline constexpr PrefRange flag{0, 1};\n"
                            "inline constexpr PrefKey hint{\"hint\", Int, 1};\n"
                            "inline constexpr PrefFamily angleisOn{\"angleisOn\", \"\"};\n"
                            "inline constexpr const PrefKey* keys[] = {&hint};\n"
                            "}\n";

TEST(PrefKeySweep, ReadsTheHeadersDeclarations) {
    // The range and the list have to be there with an empty key: they are names that code may use,
    // but nothing is stored under them.
    const std::map<std::string, std::string> expected = {
        {"flag", ""}, {"hint", "hint"}, {"angleisOn", "angleisOn"}, {"keys", ""}};
    EXPECT_EQ(declaredNames(kHeader), expected);
}

struct SweepCase {
    const char* what;
    std::vector<SourceFile> files;
    // Compared as a whole and in order. An empty list means the sweep must stay silent.
    std::vector<std::string> reported; // file:line of each finding
};

const SweepCase kCases[] = {
    {"table constants and table keys",
     {{"game/drive/A.cpp", "int h = prefs::hint.getInt();\nprefs::angleisOn.setInt(2, 0);\n"
                           "PlayerPrefs::SetInt(\"hint\", 1);\nPlayerPrefs::HasKey(\"Tier2Scenario14\");\n"
                           "PlayerPrefs::GetString( \"Language\" );\n"}},
     {}},
    {"a planted unknown key, on its line",
     {{"game/world/A.cpp", "void f() {\n\n    PlayerPrefs::SetInt(\"bogusKey\", 3);\n}\n"}},
     {"game/world/A.cpp:3"}},
    {"a family member past its table",
     {{"app/A.cpp", "PlayerPrefs::GetInt(\"Tier3Scenario0\");\nPlayerPrefs::GetInt(\"angleisOn7\");\n"}},
     {"app/A.cpp:1", "app/A.cpp:2"}},
    {"a key differing only in case",
     {{"game/A.cpp", "PlayerPrefs::GetString(\"language\");\n"}},
     {"game/A.cpp:1"}},
    {"an unknown prefs:: name",
     {{"authoring/A.cpp", "x = prefs::volume.getInt();\n"}},
     {"authoring/A.cpp:1"}},
    {"a key built from parts",
     {{"game/A.cpp", "PlayerPrefs::GetInt(\"Tier\" + std::to_string(t));\n"}},
     {"game/A.cpp:1"}},
    {"a key the sweep cannot read", {{"game/A.cpp", "PlayerPrefs::SetString(name, v);\n"}}, {"game/A.cpp:1"}},
    {"a call over two lines, reported where it starts",
     {{"game/A.cpp", "\nPlayerPrefs::SetInt(\n    \"nowhere\", 1);\n"}},
     {"game/A.cpp:2"}},
    {"a key declared outside the table's header",
     {{"game/A.h", "inline constexpr PrefKey mine{\"mine\", PrefType::Int};\n"},
      {"game/B.cpp", "const PrefKey k{\"other\"};\n"}},
     {"game/A.h:1", "game/B.cpp:1"}},
    {"comments and other text",
     {{"game/A.cpp",
       "// PlayerPrefs::SetInt(\"old\", 1);\n/* prefs::gone\n PlayerPrefs::GetInt(\"x\") */\n"
       "const char* s = \"see prefs.sqlite\";\nstruct PrefKey;\nconst PrefKey* k = nullptr;\n"}},
     {}},
    {"the store and the table handle keys themselves",
     {{"engine/prefs/PlayerPrefs.cpp", "int PlayerPrefs::GetInt(const std::string& key, int fallback) {}\n"},
      {"game/frontend/PrefKey.cpp", "return PlayerPrefs::GetInt(std::string(key));\n"},
      {"game/frontend/PrefKey.h", "struct PrefKey {\n};\ninline constexpr PrefKey hint{\"hint\"};\n"}},
     {}},
};

TEST(PrefKeySweep, ReportsEachKeyOutsideTheTableByFileAndLine) {
    const KnownKeys known = knownKeys(kHeader) /* names of the small header */;
    KnownKeys withTable = known;
    for (const PrefEntry& e : allPrefs())
        withTable.keys.insert(e.key);
    for (const SweepCase& c : kCases) {
        std::vector<std::string> got;
        for (const KeyFinding& f : sweepKeys(c.files, withTable))
            got.push_back(f.where());
        EXPECT_EQ(got, c.reported) << c.what;
    }
}

TEST(PrefKeySweep, NamesTheKeyItFound) {
    std::vector<KeyFinding> f =
        sweepKeys({{"game/A.cpp", "PlayerPrefs::SetInt(\"bogusKey\", 3);\n"}}, knownKeys(kHeader));
    // Stops here on any other count, since f[0] below would read past the end of an empty result.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].message.find("\"bogusKey\""), std::string::npos) << f[0].message;
}

} // namespace
