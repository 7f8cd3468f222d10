/*
 * Searches source text for preference keys that bypass the key table. readSources loads the files,
 * declaredNames takes the declared names and their keys from a header's text, and sweepKeys checks
 * each file against the known names and keys and returns findings with path and line. It works on
 * plain text with comments blanked at equal length, so an offset found there still gives the right
 * line.
 */
#include "tests/game/frontend/PrefKeySweep.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::gametest {
namespace {

// The table's own header and accessors, and the store itself, handle keys that are not literal.
const char* const kTableHeader = "game/frontend/PrefKey.h";
// Paths are relative to the source root with forward slashes, as readSources writes them. These
// files skip the store-call and declaration checks, but their prefs:: names are still checked.
bool handlesKeysItself(const std::string& path) {
    return path == kTableHeader || path == "game/frontend/PrefKey.cpp" || path.starts_with("engine/prefs/");
}

// Comments blanked to spaces, newlines kept, so that offsets still give the line.
std::string withoutComments(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < s.size(); ++i) {
        // Literals are stepped over so that "//" inside a string does not start a comment. The
        // scan also stops at a line end, so an unpaired quote affects only its own line.
        if (s[i] == '"' || s[i] == '\'') {
            const char q = s[i];
            for (++i; i < s.size() && s[i] != q && s[i] != '\n'; ++i)
                if (s[i] == '\\') ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            for (; i < s.size() && s[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (s.compare(i, 2, "/*") == 0) {
            // For a comment that never closes, find returns npos, the minimum picks size - 2, and
            // the end becomes the end of the text.
            const size_t end = std::min(s.find("*/", i + 2), s.size() - 2) + 2;
            for (; i < end; ++i)
                if (s[i] != '\n') out[i] = ' ';
            // The inner loop stops just past the comment, so this makes up for the outer loop's
            // own step.
            --i;
        }
    }
    return out;
}

int lineAt(const std::string& s, size_t offset) {
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool isWordChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative char values other than
    // EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t skipSpace(const std::string& s, size_t at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
        ++at;
    return at;
}

// The word (letters, digits, '_') starting at `at`.
std::string wordAt(const std::string& s, size_t at) {
    size_t end = at;
    while (end < s.size() && isWordChar(s[end]))
        ++end;
    return s.substr(at, end - at);
}

// Where `word` starts a word of its own in s.
std::vector<size_t> wordsAt(const std::string& s, const std::string& word) {
    std::vector<size_t> at;
    // The character after the match is checked only if the word itself ends in a word character:
    // "PrefKey" must not match inside "PrefKeySweep", whereas "prefs::" is meant to be followed by
    // a name.
    for (size_t p = s.find(word); p != std::string::npos; p = s.find(word, p + 1))
        if ((p == 0 || !isWordChar(s[p - 1])) &&
            (!isWordChar(word.back()) || p + word.size() >= s.size() || !isWordChar(s[p + word.size()])))
            at.push_back(p);
    return at;
}

bool hasWord(const std::string& s, const std::string& word) {
    return !wordsAt(s, word).empty();
}

// The text of the string literal whose opening quote is at `at`; *end: just past its closing quote.
std::string readLiteral(const std::string& s, size_t at, size_t* end = nullptr) {
    std::string text;
    size_t p = at + 1;
    for (; p < s.size() && s[p] != '"' && s[p] != '\n'; ++p) {
        // An escape loses its backslash and the next character is taken as it is, so an escaped
        // quote does not end the literal.
        if (s[p] == '\\' && p + 1 < s.size()) ++p;
        text += s[p];
    }
    // For a literal that never closes this may lie past the end of the text, so callers must check
    // it against the size before reading.
    if (end) *end = p + 1;
    return text;
}

} // namespace

std::map<std::string, std::string> declaredNames(const std::string& headerText) {
    std::map<std::string, std::string> names;
    const std::string text = withoutComments(headerText);
    for (size_t at = text.find("inline constexpr"); at != std::string::npos;
         at = text.find("inline constexpr", at + 1)) {
        // The declaration's head ends at whichever comes first of '=', ';' and '{', so both forms
        // of initialiser are handled.
        const size_t end = text.find_first_of("=;{", at);
        if (end == std::string::npos) break;
        // The name is the last word before the initialiser, after any "[]".
        size_t nameEnd = end;
        while (nameEnd > at && (std::isspace(static_cast<unsigned char>(text[nameEnd - 1])) ||
                                text[nameEnd - 1] == '[' || text[nameEnd - 1] == ']'))
            --nameEnd;
        size_t nameBegin = nameEnd;
        while (nameBegin > at && isWordChar(text[nameBegin - 1]))
            --nameBegin;
        const std::string type = text.substr(at, nameBegin - at);
        // A '*' in the type marks a list of pointers to keys, which declares no key of its own.
        const bool declaresKey =
            (hasWord(type, "PrefKey") || hasWord(type, "PrefFamily")) && type.find('*') == std::string::npos;
        std::string key;
        size_t brace = skipSpace(text, end + (text[end] == '=' ? 1 : 0));
        if (declaresKey && brace < text.size() && text[brace] == '{') {
            size_t q = skipSpace(text, brace + 1);
            if (q < text.size() && text[q] == '"') key = readLiteral(text, q);
        }
        // Names without a key literal are kept with an empty key, so that lists and other
        // constants are known as names too.
        names[text.substr(nameBegin, nameEnd - nameBegin)] = key;
    }
    return names;
}

std::vector<KeyFinding> sweepKeys(const std::vector<SourceFile>& files, const KnownKeys& known) {
    // Only these calls take part in the key check; others, such as PlayerPrefs::open, are passed
    // over.
    static const std::set<std::string> storeCalls = {"GetInt", "SetInt", "GetString", "SetString", "HasKey"};
    std::vector<KeyFinding> found;
    for (const SourceFile& f : files) {
        const std::string text = withoutComments(f.text);
        auto report = [&](size_t at, std::string message) {
            found.push_back({f.path, lineAt(text, at), std::move(message)});
        };
        for (size_t at : wordsAt(text, "prefs::")) {
            // 7 is the length of "prefs::", as 13 below is that of "PlayerPrefs::".
            const std::string name = wordAt(text, at + 7);
            if (!known.names.contains(name)) report(at, "prefs::" + name + " is not in the key table");
        }
        if (handlesKeysItself(f.path)) continue;
        for (size_t at : wordsAt(text, "PlayerPrefs::")) {
            const std::string call = wordAt(text, at + 13);
            size_t p = skipSpace(text, at + 13 + call.size());
            if (!storeCalls.contains(call) || p >= text.size() || text[p] != '(') continue;
            p = skipSpace(text, p + 1);
            const std::string what = "PlayerPrefs::" + call;
            // Anything but a literal as the first argument is reported, because its value cannot
            // be read from the text.
            if (p >= text.size() || text[p] != '"') {
                report(at, what + " with a key the table does not name; use the prefs:: declaration");
                continue;
            }
            size_t after = p;
            const std::string key = readLiteral(text, p, &after);
            after = skipSpace(text, after);
            // A '+' after the literal means that only the beginning of the key is known, so
            // looking it up in the table would say nothing.
            if (after < text.size() && text[after] == '+')
                report(at, what + " with a key built from \"" + key + "\"; use the table's family");
            else if (!known.keys.contains(key))
                report(at, what + "(\"" + key + "\"): the key is not in the key table");
        }
        for (const char* type : {"PrefKey", "PrefFamily"})
            for (size_t at : wordsAt(text, type)) {
                size_t p = skipSpace(text, at + std::strlen(type));
                // Steps over an optional variable name, so both "PrefKey{" and "PrefKey name{" are
                // found, while "const PrefKey& k" is not.
                p = skipSpace(text, p + wordAt(text, p).size());
                if (p < text.size() && text[p] == '{')
                    report(at, "a stored preference declared outside " + std::string(kTableHeader));
            }
    }
    return found;
}

std::vector<SourceFile> readSources(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> files;
    for (const char* top : {"engine", "game", "app", "authoring"}) {
        std::error_code ec;
        // A missing folder sets the error code instead of throwing, and the loop then does not run
        // for it.
        for (auto it = fs::recursive_directory_iterator(fs::path(root) / top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(it->path());
            std::stringstream text;
            text << in.rdbuf();
            // generic_string gives forward slashes on every platform, which the path comparisons
            // above depend on.
            files.push_back({fs::relative(it->path(), root).generic_string(), text.str()});
        }
    }
    // Directory iteration has no fixed order; sorting by path keeps the order of the findings the
    // same from run to run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

} // namespace velmora::gametest
