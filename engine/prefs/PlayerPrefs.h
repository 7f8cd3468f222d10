#pragma once
// Stored preferences: string keys to 32-bit ints or strings, kept in SQLite (WAL) in the data
// folder. Unwritten keys read as 0 and "". Every write is stored at once; a killed process loses
// at most its last moment's writes and never the store.
//
// A key holds one kind: reading an int key that holds a string gives the fallback, and so does
// the reverse; a write of the other kind replaces it. A store file that opens but fails its
// integrity check, or is not a database (or is a folder), is moved aside to
// prefs.sqlite.corrupt-<time> and a fresh one is started. A file the game may not open for
// writing (its permissions, an immutable file) is left as it is, and so is one in a folder that
// cannot be written or that another process holds locked: the values are then kept in memory for
// this run, starting from what the file holds where it can be read. All are logged as errors,
// and the game plays on. Safe to call from any thread.
#include <string>

namespace velmora {

class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void Save(); // writes are already durable; kept for callers that ask

    // The store's file (default: <data folder>/prefs.sqlite). Opening is lazy.
    // open("") goes back to the data folder's file, which follows a change of the data folder.
    static void open(const std::string& path);
    // Closed again at program exit; the next use after a close reopens the same file.
    static void close();
    static std::string path();
    // Tests: empty the store.
    static void wipeForTests();

    // False while the values live in memory only (the file could not be used this run).
    static bool isPersistent();
    // SQLite's integrity check of the store: "ok" when healthy, else its findings.
    static std::string integrityCheck();
};

} // namespace velmora
