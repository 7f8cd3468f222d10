#pragma once
// What each folder of the tree may #include. The build already keeps a layer from reaching the
// layers above it (its include path holds only the layers it links), but headers on the
// compiler's default path (<sqlite3.h>, <SDL2/SDL.h>) and relative paths ("../../app/...")
// get past it: the sweep reads every #include against these tables.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::layers {

// Header groups: the names an #include may give, exact or as a prefix ending in '/' or '*'.
//   std       the C++ and C standard libraries
//   posix     the operating system's and the compiler's own headers
//   platform  the libraries only the engine (and tools) reach
//   glm, nlohmann, gtest, benchmark: one library each
struct HeaderGroup {
    std::string_view group;
    std::string_view library;
    std::string_view names;
};
inline constexpr HeaderGroup kHeaderGroups[] = {
    {"platform", "SDL", "SDL.h SDL_* SDL2/"},
    {"platform", "X11", "X11/"},
    {"platform", "OpenGL", "epoxy/ GL/ GLES2/ GLES3/ EGL/ KHR/"},
    {"platform", "OpenAL", "AL/"},
    {"platform", "stb", "stb_* stb/"},
    {"platform", "SQLite", "sqlite3.h sqlite3ext.h"},
    {"platform", "Dear ImGui", "imgui.h imgui_* imgui/"},
    {"platform", "curl", "curl/"},
    {"platform", "pugixml", "pugixml.hpp pugiconfig.hpp"},
    {"platform", "tinygltf", "tiny_gltf.h"},
    {"platform", "OpenSSL", "openssl/"},
    {"platform", "cpp-httplib", "httplib.h"},
    {"platform", "zstd", "zstd.h zdict.h zstd_errors.h"},
    {"glm", "glm", "glm/"},
    {"nlohmann", "nlohmann-json", "nlohmann/"},
    {"gtest", "GoogleTest", "gtest/ gmock/"},
    {"benchmark", "Google Benchmark", "benchmark/"},
    {"posix", "the system",
     "unistd.h fcntl.h spawn.h pthread.h dirent.h dlfcn.h poll.h pwd.h grp.h sched.h "
     "semaphore.h termios.h libgen.h netdb.h ifaddrs.h strings.h syslog.h execinfo.h "
     "cxxabi.h sys/ sanitizer/ netinet/ arpa/ linux/"},
    {"std", "the standard library",
     "algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono "
     "cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine "
     "csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque "
     "exception execution expected filesystem format forward_list fstream functional future "
     "initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory "
     "memory_resource mutex new numbers numeric optional ostream print queue random ranges ratio regex "
     "scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack "
     "stacktrace stdexcept stop_token streambuf string string_view syncstream system_error thread tuple "
     "type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector "
     "version assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h "
     "signal.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h "
     "wctype.h"},
};

// The folders that alone may speak to the window, GL and sound libraries.
// Engine headers outside kBackendFolders neither include SDL, GL or OpenAL nor name their types
// (SDL_Window, GLuint, ALuint), so that the game never sees them through the engine.
inline constexpr std::string_view kBackendFolders =
    "engine/platform/sdl/ engine/render/gl/ engine/ui/gl/ engine/audio/openal/";

// One row per folder: the header groups and tree folders its files may include, and tree
// folders taken out of those ("backends": kBackendFolders). The longest matching row wins.
struct LayerRule {
    std::string_view files;
    std::string_view mayInclude;
    std::string_view except;
};
inline constexpr LayerRule kLayerRules[] = {
    {"engine/", "std posix platform glm nlohmann engine/", ""},
    {"game/", "std engine/ game/", "backends"},
    {"authoring/", "std glm nlohmann engine/ game/ authoring/", "backends"},
    {"app/", "std posix platform glm nlohmann engine/ game/ authoring/ app/", ""},
    {"tools/", "std posix platform glm nlohmann engine/ game/ authoring/ tools/", ""},
    {"tests/engine/", "std posix platform glm nlohmann engine/ tests/engine/ gtest", ""},
    // The game's drives run on the authored route scenes and trains.
    {"tests/game/", "std engine/ game/ authoring/ tests/game/ gtest", "backends"},
    {"tests/authoring/", "std glm nlohmann engine/ game/ authoring/ tests/authoring/ gtest", "backends"},
    {"tests/app/", "std posix platform glm nlohmann engine/ game/ authoring/ app/ tests/app/ gtest", ""},
    {"tests/layers/", "std tests/layers/ gtest", ""},
    {"bench/", "std posix platform glm nlohmann engine/ game/ authoring/ app/ bench/ benchmark", ""},
};

// A C++ file of the tree, its path from the tree's root with '/' between folders.
struct SourceFile {
    std::string path;
    std::string text;
};

struct Violation {
    std::string file;
    int line = 0;
    std::string message;
    std::string where() const { return file + ":" + std::to_string(line); }
};

// Every forbidden include and backend type name in `files`, by file and line. Relative includes
// are resolved against the including file's folder and the other paths in `files`.
std::vector<Violation> sweep(const std::vector<SourceFile>& files);

// The C++ files of engine/ game/ authoring/ app/ tests/ bench/ tools/ under `root`.
std::vector<SourceFile> readTree(const std::string& root);

} // namespace velmora::layers
