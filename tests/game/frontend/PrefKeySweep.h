#pragma once
// Reads the source tree for every key the game stores and checks each against the key table:
// the prefs:: names used, the literal keys handed to the store, and keys declared outside the
// table's header.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::gametest {

struct SourceFile {
    std::string path; // from the tree's root, '/' between folders
    std::string text;
};

struct KeyFinding {
    std::string file;
    int line = 0;
    std::string message;
    std::string where() const { return file + ":" + std::to_string(line); }
};

struct KnownKeys {
    std::set<std::string> keys;  // every key the table may store
    std::set<std::string> names; // every name the table's header declares in prefs::
};

// The header's declarations in prefs::, name -> its key (or family prefix); names that declare
// no key (ranges, the lists) map to "".
std::map<std::string, std::string> declaredNames(const std::string& headerText);

// Every use of a key outside the table, by file and line.
std::vector<KeyFinding> sweepKeys(const std::vector<SourceFile>& files, const KnownKeys& known);

// The C++ files of engine/ game/ app/ authoring/ under `root`.
std::vector<SourceFile> readSources(const std::string& root);

} // namespace velmora::gametest
