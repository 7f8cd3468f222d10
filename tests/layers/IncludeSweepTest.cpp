/*
 * Checks the include tables in two ways: against the real source tree, and against small trees
 * written out as strings, which pin down what the sweep must report and what it must let pass.
 * Both go through the same sweep(), so the made-up trees show that a clean result on the real one
 * means something. Real files come from readTree(), while the made-up ones are built in memory and
 * need no disk. The tests share no mutable state and can run in any order.
 */
#include "tests/layers/IncludeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora::layers {
namespace {

// VELMORA_SOURCE_TREE has to be defined by the build as a string literal, since it is also pasted
// onto the message below.
TEST(IncludeSweep, EveryIncludeOfTheTreeIsAllowedForItsFolder) {
    std::vector<SourceFile> files = readTree(VELMORA_SOURCE_TREE);
    auto has = [&](const char* path) {
        return std::any_of(files.begin(), files.end(), [&](const SourceFile& f) { return f.path == path; });
    };
    // A wrong root could give an empty list, and a loop over no violations would pass. Two known
    // files, one from the game and one from the engine, must be there first, so moving or renaming
    // either means changing this line.
    ASSERT_TRUE(has("game/drive/Game.cpp") && has("engine/core/Log.h"))
        << "no tree read at " VELMORA_SOURCE_TREE;
    // ADD_FAILURE doesn't stop the test, so one run lists every violation returned.
    for (const Violation& v : sweep(files))
        ADD_FAILURE() << v.where() << ": " << v.message;
}

struct SweepCase {
    const char* what;
    // The whole tree as far as the sweep knows: a header found beside its includer, such as
    // Support.h, has to be listed here too.
    std::vector<SourceFile> files;
    // In the order sweep() returns them; empty when the files must pass.
    std::vector<std::string> reported; // file:line of each violation
};

const SweepCase kCases[] = {
    {"the game includes itself, the engine and the standard library",
     {{"game/drive/A.cpp",
       "#include \"game/drive/Game.h\"\n#include \"engine/core/Log.h\"\n#include <vector>\n"}},
     {}},
    {"SQLite in the game, on its line",
     {{"game/drive/A.cpp", "#include \"engine/core/Log.h\"\n\n#include <sqlite3.h>\n"}},
     {"game/drive/A.cpp:3"}},
    {"SDL by its path on the compiler's default path",
     {{"game/drive/A.cpp", "#include <SDL2/SDL.h>\n"}},
     {"game/drive/A.cpp:1"}},
    {"authoring from the game",
     {{"game/drive/A.cpp", "#include \"authoring/drive/DriveObjects.h\"\n"}},
     {"game/drive/A.cpp:1"}},
    {"authoring from the game by a relative path",
     {{"game/drive/A.cpp", "  #  include \"../../authoring/drive/DriveObjects.h\"\n"}},
     {"game/drive/A.cpp:1"}},
    {"a relative path out of the tree",
     {{"game/drive/A.cpp", "#include \"../../../x.h\"\n"}},
     {"game/drive/A.cpp:1"}},
    {"the app from authoring",
     {{"authoring/drive/A.cpp", "#include \"app/drive/Options.h\"\n"}},
     {"authoring/drive/A.cpp:1"}},
    {"the game from the engine",
     {{"engine/core/A.cpp", "#include \"game/drive/Game.h\"\n"}},
     {"engine/core/A.cpp:1"}},
    {"an engine backend from the game",
     {{"game/world/A.cpp", "#include \"engine/render/gl/GLRenderer.h\"\n"}},
     {"game/world/A.cpp:1"}},
    {"JSON in authoring, not in the game",
     {{"authoring/routes/A.cpp", "#include <nlohmann/json.hpp>\n"},
      {"game/route/A.cpp", "#include <nlohmann/json.hpp>\n"}},
     {"game/route/A.cpp:1"}},
    {"an engine header naming a GL type outside the backends",
     {{"engine/render/Mesh.h", "struct Mesh {\n    GLuint vbo;\n};\n"}},
     {"engine/render/Mesh.h:2"}},
    {"an engine header including SDL",
     {{"engine/input/Keys.h", "#include <SDL.h>\n"}},
     {"engine/input/Keys.h:1"}},
    {"GL and SDL in a backend folder and in engine sources",
     {{"engine/render/gl/Cache.h", "#include <epoxy/gl.h>\nGLuint vbo;\n"},
      {"engine/platform/sdl/Window.h", "struct SDL_Window;\nALuint none;\n"},
      {"engine/platform/DeviceInfo.cpp", "#include <epoxy/gl.h>\nGLint v;\n"}},
     {}},
    {"names in comments and strings",
     {{"engine/input/Keys.h", "// key codes as SDL_Scancode numbers\n/* #include <SDL.h>\n   GLuint "
                              "*/\nconst char* k = \"SDL_Window\";\n"}},
     {}},
    {"an interface header naming an SDL type",
     {{"engine/platform/Window.h", "class Window;\nstruct SDL_Window;\n"}},
     {"engine/platform/Window.h:2"}},
    {"GoogleTest in a test, not in the game",
     {{"tests/game/A.cpp", "#include <gtest/gtest.h>\n#include \"tests/game/DriveRun.h\"\n"},
      {"game/drive/A.cpp", "#include <gtest/gtest.h>\n"}},
     {"game/drive/A.cpp:1"}},
    {"a layer's tests see only their own folder",
     {{"tests/engine/A.cpp", "#include \"tests/game/DriveRun.h\"\n"}},
     {"tests/engine/A.cpp:1"}},
    {"a header beside the including file",
     {{"tests/engine/ui/A.cpp", "#include \"Support.h\"\n"},
      {"tests/engine/ui/Support.h", "#include <vector>\n"}},
     {}},
    {"a header nobody listed", {{"engine/core/A.cpp", "#include <mystery.h>\n"}}, {"engine/core/A.cpp:1"}},
    {"a folder without a row", {{"tests/A.cpp", "#include <vector>\n"}}, {"tests/A.cpp:1"}},
    {"an include line inside a raw string",
     {{"tests/layers/A.cpp", "const char* s = R\"(\n#include <sqlite3.h>\n)\";\n"}},
     {}},
};

TEST(IncludeSweep, ReportsEachForbiddenIncludeByFileAndLine) {
    for (const SweepCase& c : kCases) {
        std::vector<std::string> got;
        for (const Violation& v : sweep(c.files))
            got.push_back(v.where());
        // Vectors compare element by element, so a missing, extra, repeated or reordered violation
        // fails the row. The loop then goes on to the next row.
        EXPECT_EQ(got, c.reported) << c.what;
    }
}

TEST(IncludeSweep, NamesTheHeaderAndWhatTheFolderMayInclude) {
    std::vector<Violation> v = sweep({{"game/drive/A.cpp", "#include <sqlite3.h>\n"}});
    // Must be an ASSERT: v[0] below is out of bounds if nothing was reported.
    ASSERT_EQ(v.size(), 1u);
    // "SQLite" is the library name from kHeaderGroups, and the text after it on the next check is
    // the mayInclude of the game/ row, so editing either table entry can break these.
    EXPECT_NE(v[0].message.find("<sqlite3.h> (SQLite) is not for game/"), std::string::npos) << v[0].message;
    EXPECT_NE(v[0].message.find("std engine/ game/"), std::string::npos) << v[0].message;
}

} // namespace
} // namespace velmora::layers
