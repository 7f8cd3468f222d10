#pragma once
// Stored preferences: string keys to 32-bit ints or strings, kept in SQLite (WAL) in the data
// folder. Unwritten keys read as 0 and "". Every write is stored at once; a killed process loses
// at most its last moment's writes and never the store.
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
    static void open(const std::string& path);
    static void close();
    static std::string path();
    // Tests: empty the store.
    static void wipeForTests();
};

} // namespace velmora
