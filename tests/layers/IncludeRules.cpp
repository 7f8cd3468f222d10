/*
 * Checks that source files include only what the layer of their folder allows, and that engine
 * headers outside the backend folders name no backend types. readTree loads the files from disk,
 * while sweep judges texts already in memory and so also works on made-up files. For a file, sweep
 * picks its row of kLayerRules and walks the raw lines beside a blanked copy: the raw line gives
 * the include's name, the copy tells whether it is live code. An include then counts as a path in
 * the tree, a library header or a path outside the tree, and each kind has its own test.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace velmora::layers {
namespace {
namespace fs = std::filesystem;

// Used twice: readTree walks these folders, and resolve takes a path that starts with one of them
// as a file of the tree. A new top folder missing here would go unread, and includes of it would
// be looked up as library headers.
constexpr std::string_view kTreeFolders[] = {"engine", "game", "authoring", "app", "tests", "bench", "tools"};
// Compared whole with the file's extension, so the dot belongs to the entry and case counts.
constexpr std::string_view kSourceExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
// The libraries whose types stay in the backend folders.
constexpr std::string_view kBackendLibraries[] = {"SDL", "X11", "OpenGL", "OpenAL"};

// Splits at spaces and drops empty pieces, so doubled spaces in a table do no harm. The views
// point into the text behind `s`, which must outlive the result.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        if (j == std::string_view::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

bool isIdentChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold for accented letters.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr stops at the end of `s`, so a text shorter than the prefix simply compares unequal.
    // An empty prefix matches everything.
    return s.substr(0, prefix.size()) == prefix;
}

bool matchesName(std::string_view header, std::string_view pattern) {
    // A trailing slash stays part of the prefix, a trailing star is cut off: "X11/" matches
    // "X11/Xlib.h" and "SDL*" matches "SDL_video.h". Other patterns must equal the whole name.
    if (pattern.ends_with('/') || pattern.ends_with('*'))
        return startsWith(header, pattern.substr(0, pattern.size() - (pattern.ends_with('*') ? 1 : 0)));
    return header == pattern;
}

// The first matching row wins, so the order of kHeaderGroups decides where patterns overlap. Null
// means that no row knows the header.
const HeaderGroup* groupOf(std::string_view header) {
    for (const HeaderGroup& g : kHeaderGroups)
        for (std::string_view p : words(g.names))
            if (matchesName(header, p)) return &g;
    return nullptr;
}

bool isTreeFolder(std::string_view first) {
    return std::find(std::begin(kTreeFolders), std::end(kTreeFolders), first) != std::end(kTreeFolders);
}

std::string firstPart(const std::string& path) {
    // Without a slash, find gives npos and the whole name comes back: "engine/ui/Text.h" gives
    // "engine", "vector" gives "vector".
    return path.substr(0, path.find('/'));
}

// The longest matching prefix wins whatever the order of the rows, so a row for "engine/audio/"
// would override one for "engine/". Null when no row fits.
const LayerRule* ruleFor(const std::string& file) {
    const LayerRule* best = nullptr;
    for (const LayerRule& r : kLayerRules)
        if (startsWith(file, r.files) && (!best || r.files.size() > best->files.size())) best = &r;
    return best;
}

bool inBackend(const std::string& path) {
    for (std::string_view b : words(kBackendFolders))
        if (startsWith(path, b)) return true;
    return false;
}

bool isHeader(const std::string& path) {
    return path.ends_with(".h") || path.ends_with(".hpp");
}

// What an #include names: a file of the tree (its path from the root) or a header by name.
struct Target {
    std::string treePath; // "" when not a file of the tree
    std::string header;   // the name as written, for headers outside the tree
    bool outside = false; // a relative path that climbs out of the tree
};

// Decides by text alone and never looks at the disk: `known` holds the paths that exist. A quoted
// name is tried beside the including file first, as a compiler does, and then from the root.
Target resolve(const std::string& file, char quote, const std::string& name,
               const std::set<std::string>& known) {
    Target t;
    if (quote == '"') {
        // From "engine/ui/Text.cpp", "Font.h" becomes "engine/ui/Font.h" and "../core/Scene.h"
        // becomes "engine/core/Scene.h".
        std::string beside = (fs::path(file).parent_path() / name).lexically_normal().generic_string();
        if (known.count(beside)) {
            t.treePath = beside;
            return t;
        }
        if (name.find("..") != std::string::npos) {
            // A ".." left at the front after normalising means the path went above the root:
            // "../../x.h" from "game/A.cpp" becomes "../x.h".
            if (startsWith(beside, "..")) {
                t.outside = true;
                return t;
            }
            // A path that lands in a tree folder is still judged by the layer rules, even when no
            // such file is in `known`.
            if (isTreeFolder(firstPart(beside))) {
                t.treePath = beside;
                return t;
            }
        }
    }
    std::string normal = fs::path(name).lexically_normal().generic_string();
    if (isTreeFolder(firstPart(normal)))
        t.treePath = normal;
    else
        t.header = name;
    return t;
}

// The text with comments and the insides of string and character literals blanked, line breaks
// kept, so that names are looked for in code only.
std::string codeOnly(const std::string& text) {
    // The copy keeps the length of the text, so a position in one is the same position in the
    // other; sweep depends on that when it looks up the '#'.
    std::string out = text;
    enum { Code, Line, Block, Str, Chr, Raw } state = Code;
    std::string rawEnd;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        auto blank = [&](size_t k) {
            if (text[k] != '\n') out[k] = ' ';
        };
        switch (state) {
        case Code:
            if (c == '/' && next == '/') {
                state = Line;
                blank(i);
            } else if (c == '/' && next == '*') {
                state = Block;
                blank(i);
                blank(++i);
            } else if (c == 'R' && next == '"' &&
                       (i == 0 || !isIdentChar(text[i - 1]) || text[i - 1] == '8' || text[i - 1] == 'L' ||
                        text[i - 1] == 'u' || text[i - 1] == 'U')) {
                // The closing mark repeats the delimiter between quote and parenthesis: R"ab(x)ab"
                // ends at )ab". An R that merely ends a longer name was ruled out above, unless an
                // encoding prefix such as u8 or L stands before it.
                size_t open = text.find('(', i + 2);
                if (open == std::string::npos) break;
                rawEnd = ")" + text.substr(i + 2, open - i - 2) + "\"";
                state = Raw;
                i = open;
            } else if (c == '"') {
                state = Str;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
                state = Chr; // not a digit separator (1'000)
            }
            break;
        case Line:
            if (c == '\n')
                state = Code;
            else
                blank(i);
            break;
        case Block:
            blank(i);
            if (c == '*' && next == '/') {
                blank(++i);
                state = Code;
            }
            break;
        case Str:
        case Chr:
            // An escaped character is skipped together with its backslash, so \" does not end the
            // string.
            if (c == '\\' && next != '\n') {
                blank(i);
                blank(++i);
            } else if ((state == Str && c == '"') || (state == Chr && c == '\'') || c == '\n') {
                // A line break ends the literal too, so a stray quote can't blank the rest of the
                // file.
                state = Code;
            } else {
                blank(i);
            }
            break;
        case Raw:
            if (text.compare(i, rawEnd.size(), rawEnd) == 0) {
                // Leaves `i` on the last character of the closing mark; the loop's own step then
                // moves past it.
                i += rawEnd.size() - 1;
                state = Code;
            } else {
                blank(i);
            }
            break;
        }
    }
    return out;
}

// `#include <name>` or `#include "name"`, spaces allowed around the '#': the quote and the name.
bool parseInclude(const std::string& line, char& quote, std::string& name, size_t& hash) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    // Set before the line is known to be an include, so the caller may use it only when the result
    // is true.
    hash = i;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    // No space is required after the word, so #include<x> passes, while include_next fails on its
    // underscore.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return false;
    quote = line[i];
    size_t end = line.find(quote == '<' ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    name = line.substr(i + 1, end - i - 1);
    return true;
}

// The first SDL_..., GLx... or ALx.../ALCx... name of a line of code.
std::string backendName(const std::string& code) {
    for (size_t i = 0; i < code.size();) {
        // A word starts only where no identifier character stands before it, so "mySDL_x" is not
        // found by its tail.
        if (!isIdentChar(code[i]) || (i > 0 && isIdentChar(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && isIdentChar(code[end]))
            ++end;
        std::string_view w(code.data() + i, end - i);
        // A small letter after the prefix tells library types from macros and ordinary words:
        // "GLuint" and "ALenum" count, "GL_TRUE", "GLOBAL" and "ALIGN" do not. "ALCdevice" needs
        // its own test because a capital follows "AL".
        auto lowerAt = [&](size_t k) {
            return k < w.size() && std::islower(static_cast<unsigned char>(w[k]));
        };
        if (startsWith(w, "SDL_") || (startsWith(w, "GL") && lowerAt(2)) ||
            (startsWith(w, "ALC") && lowerAt(3)) || (startsWith(w, "AL") && lowerAt(2)))
            return std::string(w);
        i = end;
    }
    return {};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

std::string allowedText(const LayerRule& r) {
    std::string s(r.mayInclude);
    // "backends" in `except` is a keyword for the list in kBackendFolders, so the message spells
    // out the folders.
    if (!r.except.empty()) s += ", not " + std::string(r.except == "backends" ? kBackendFolders : r.except);
    return s;
}

// mayInclude mixes folders and header groups; only entries ending in a slash speak for tree paths.
// An exception beats a listed folder.
bool treeAllowed(const LayerRule& r, const std::string& path) {
    bool listed = false;
    for (std::string_view w : words(r.mayInclude))
        if (w.ends_with('/') && startsWith(path, w)) listed = true;
    if (!listed) return false;
    if (r.except == "backends") return !inBackend(path);
    for (std::string_view w : words(r.except))
        if (startsWith(path, w)) return false;
    return true;
}

bool groupAllowed(const LayerRule& r, std::string_view group) {
    for (std::string_view w : words(r.mayInclude))
        if (w == group) return true;
    return false;
}

// Accepts null, so an unknown header simply counts as no backend library.
bool isBackendLibrary(const HeaderGroup* g) {
    return g && std::find(std::begin(kBackendLibraries), std::end(kBackendLibraries), g->library) !=
                    std::end(kBackendLibraries);
}

} // namespace

std::vector<Violation> sweep(const std::vector<SourceFile>& files) {
    std::set<std::string> known;
    // The paths are gathered before any file is judged, because a file may include one that comes
    // later in the list.
    for (const SourceFile& f : files)
        known.insert(f.path);

    std::vector<Violation> out;
    for (const SourceFile& f : files) {
        const LayerRule* rule = ruleFor(f.path);
        if (!rule) {
            // Without a row there is nothing to judge by, so the file gets this one report and its
            // lines are skipped.
            out.push_back({f.path, 1, "no row of kLayerRules covers this folder"});
            continue;
        }
        bool backendRule = startsWith(f.path, "engine/") && isHeader(f.path) && !inBackend(f.path);
        // Both are needed: blanking turns the name in #include "a.h" into spaces, so names are
        // read from the raw line. Line breaks survive in the copy, so equal indexes mean the same
        // line.
        std::vector<std::string> raw = lines(f.text), code = lines(codeOnly(f.text));
        for (size_t i = 0; i < raw.size(); ++i) {
            int lineNo = int(i) + 1;
            const std::string& codeLine = i < code.size() ? code[i] : std::string();
            char quote = 0;
            std::string name;
            size_t hash = 0;
            // An include inside a comment or a raw string has its '#' blanked in the code.
            if (parseInclude(raw[i], quote, name, hash) && hash < codeLine.size() && codeLine[hash] == '#') {
                std::string written = quote == '<' ? "<" + name + ">" : "\"" + name + "\"";
                Target t = resolve(f.path, quote, name, known);
                if (t.outside) {
                    out.push_back({f.path, lineNo, written + " climbs out of the source tree"});
                } else if (!t.treePath.empty()) {
                    if (!treeAllowed(*rule, t.treePath))
                        out.push_back({f.path, lineNo,
                                       written + " (" + t.treePath + ") is not for " +
                                           std::string(rule->files) +
                                           " (it may include: " + allowedText(*rule) + ")"});
                } else {
                    const HeaderGroup* g = groupOf(t.header);
                    // An unknown header is reported rather than let through, so a new library has
                    // to be given a group before it can be used.
                    if (!g)
                        out.push_back({f.path, lineNo,
                                       written + " is no header the sweep knows: add it to kHeaderGroups"});
                    else if (!groupAllowed(*rule, g->group))
                        out.push_back({f.path, lineNo,
                                       written + " (" + std::string(g->library) + ") is not for " +
                                           std::string(rule->files) +
                                           " (it may include: " + allowedText(*rule) + ")"});
                    else if (backendRule && isBackendLibrary(g))
                        out.push_back({f.path, lineNo,
                                       written + " in an engine header: " + std::string(g->library) +
                                           " stays in the backend folders (" + std::string(kBackendFolders) +
                                           ")"});
                }
                // An include line is not searched for backend names as well, so it yields one
                // report at most.
                continue;
            }
            if (!backendRule) continue;
            if (std::string n = backendName(codeLine); !n.empty())
                out.push_back({f.path, lineNo,
                               "names " + n + " in an engine header: backend types stay in " +
                                   std::string(kBackendFolders)});
        }
    }
    // readTree's order is not assumed: reports are put in order of file and then line, whatever
    // order the caller's list had.
    std::sort(out.begin(), out.end(), [](const Violation& a, const Violation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

std::vector<SourceFile> readTree(const std::string& root) {
    std::vector<SourceFile> out;
    for (std::string_view folder : kTreeFolders) {
        fs::path dir = fs::path(root) / folder;
        // A root without some of the folders is accepted; they are just left out.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            std::string ext = e.path().extension().string();
            if (std::find(std::begin(kSourceExtensions), std::end(kSourceExtensions), ext) ==
                std::end(kSourceExtensions))
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            // Paths are stored relative to the root with forward slashes on every platform, the
            // form that the prefixes in the rules are compared with.
            out.push_back({fs::relative(e.path(), root).generic_string(), ss.str()});
        }
    }
    // Directory iteration has no fixed order; sorting makes the result the same on each run.
    std::sort(out.begin(), out.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return out;
}

} // namespace velmora::layers
