#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

enum class Kind : int { Int = 0, String = 1 };

struct Row {
    std::string key;
    Kind kind = Kind::Int;
    long long intValue = 0;
    std::string textValue;
};

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "int_value INTEGER, text_value TEXT) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) "
                                "VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM prefs";
constexpr const char* kFileName = "prefs.sqlite";
// Another copy of the game holding a write lock is waited for this long before giving up.
constexpr int kBusyTimeoutMs = 1000;
// bind_text takes an int length; anything near it is no preference anyone means to store.
constexpr size_t kMaxTextBytes = 64u << 20;

enum class Outcome {
    Ok,
    Corrupt,    // not a database, damaged, or a database that is not ours: move it aside
    Unreadable, // a folder stands where the file should be: move it aside
    Denied,     // the player may not open the file (permissions, an immutable file): leave it as
                // it is and keep the values in memory
    Failed,     // the folder or the disk refuses (read-only, full, locked): keep values in memory
};

struct OpenError {
    Outcome outcome = Outcome::Ok;
    std::string why;
};

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why the file itself cannot be opened for writing (errno), 0 when it can or is not there: tells a
// file the player may not touch from a folder, a disk or a lock that refuses.
int fileOpenError(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno == ENOENT ? 0 : errno;
}

// A failure that is not damage: a folder in the file's place is moved aside; a file the player
// may not open is never touched (it holds the progress, and another user or the system protects
// it); anything else is the folder's or the disk's doing.
OpenError refusal(const std::string& path, const std::string& why) {
    int err = fileOpenError(path);
    if (err == EISDIR) return {Outcome::Unreadable, why};
    if (err == EACCES || err == EPERM) return {Outcome::Denied, why + "; " + std::strerror(err)};
    return {Outcome::Failed, why};
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// file: URI for a path, so that read-only options can be passed with it.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    for (unsigned char c : (ec ? fs::path(path) : full).string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

std::vector<Row> readAllRows(sqlite3* db) {
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        r.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        r.kind = sqlite3_column_int(st, 1) == static_cast<int>(Kind::String) ? Kind::String : Kind::Int;
        r.intValue = sqlite3_column_int64(st, 2);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        r.textValue.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 3)));
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

// What can still be read from a file that cannot be written: the values the player had.
std::vector<Row> readRowsReadOnly(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(fileUri(path, "mode=ro&immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
        rows = readAllRows(db);
    sqlite3_close(db);
    return rows;
}

class Store {
  public:
    std::mutex mu;

    // The file in use: the one given to open(), else the data folder's.
    std::string filePath() const {
        return explicitPath_.empty() ? Application::persistentDataPath() + "/" + kFileName : explicitPath_;
    }

    void setExplicitPath(const std::string& path) {
        closeDb();
        explicitPath_ = path;
    }

    bool persistent() {
        ensureOpen();
        return !inMemory_;
    }

    void ensureOpen() {
        // The default file follows the data folder: tests and --data-dir move it.
        if (db_ && explicitPath_.empty() && openedFolder_ != Application::persistentDataPath()) closeDb();
        if (db_) return;
        if (!exitHookRegistered_) {
            exitHookRegistered_ = true;
            std::atexit([] { PlayerPrefs::close(); });
        }
        openStore();
        openedFolder_ = explicitPath_.empty() ? Application::persistentDataPath() : std::string();
    }

    void closeDb() {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        select_ = upsert_ = nullptr;
        if (db_) {
            // The last connection's close checkpoints the log into the file and removes it.
            if (sqlite3_close(db_) != SQLITE_OK) Log::error(std::string("stored preferences: close failed"));
        }
        db_ = nullptr;
        inMemory_ = false;
        openedFolder_.clear();
    }

    std::optional<Row> lookup(const std::string& key) {
        if (key.size() > kMaxTextBytes) return std::nullopt;
        for (int attempt = 0; attempt < 2; ++attempt) {
            ensureOpen();
            sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            int rc = sqlite3_step(select_);
            std::optional<Row> row;
            if (rc == SQLITE_ROW) {
                row.emplace();
                row->kind = sqlite3_column_int(select_, 0) == static_cast<int>(Kind::String) ? Kind::String
                                                                                             : Kind::Int;
                row->intValue = sqlite3_column_int64(select_, 1);
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
                row->textValue.assign(text ? text : "",
                                      static_cast<size_t>(sqlite3_column_bytes(select_, 2)));
            }
            sqlite3_reset(select_);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) return row;
            if (!handleFailure(rc, "read", false)) return std::nullopt;
        }
        return std::nullopt;
    }

    void write(const std::string& key, Kind kind, int intValue, const std::string* text) {
        if (key.size() > kMaxTextBytes || (text && text->size() > kMaxTextBytes)) {
            Log::error("stored preferences: key or value too long, not stored");
            return;
        }
        // A failed write is retried once in the fresh store or in memory that the failure leads to.
        for (int attempt = 0; attempt < 3; ++attempt) {
            ensureOpen();
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
            if (text) {
                sqlite3_bind_null(upsert_, 3);
                sqlite3_bind_text(upsert_, 4, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_int(upsert_, 3, intValue);
                sqlite3_bind_null(upsert_, 4);
            }
            int rc = sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
            if (rc == SQLITE_DONE) return;
            if (!handleFailure(rc, "write", true)) return;
        }
    }

    void wipe() {
        ensureOpen();
        char* err = nullptr;
        if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, &err) != SQLITE_OK) {
            Log::error(std::string("stored preferences: wipe failed: ") + (err ? err : "?"));
        }
        sqlite3_free(err);
    }

    void checkpoint() {
        ensureOpen();
        if (!inMemory_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    std::string integrity() {
        ensureOpen();
        return checkText(db_, "PRAGMA integrity_check");
    }

  private:
    std::string explicitPath_;
    std::string openedFolder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool inMemory_ = false;
    bool exitHookRegistered_ = false;

    // The rows of a pragma, one a line; *rc (if given) is SQLITE_DONE when it ran to the end.
    static std::string checkText(sqlite3* db, const char* pragma, int* rcOut = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
        std::string out;
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto* line = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!out.empty()) out += "\n";
            out += line ? line : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rcOut) *rcOut = rc;
        if (rc != SQLITE_DONE) return std::string("check failed: ") + sqlite3_errstr(rc);
        return out;
    }

    static OpenError errorOf(sqlite3* db, int rc, const std::string& path, const char* step) {
        std::string why = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        if (isCorruption(rc)) return {Outcome::Corrupt, why};
        return refusal(path, why);
    }

    bool prepareStatements(sqlite3* db) {
        return sqlite3_prepare_v3(db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) ==
                   SQLITE_OK &&
               sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    }

    OpenError openFile(const std::string& path) {
        sqlite3* db = nullptr;
        auto fail = [&](OpenError e) {
            sqlite3_finalize(select_);
            sqlite3_finalize(upsert_);
            select_ = upsert_ = nullptr;
            sqlite3_close(db);
            return e;
        };
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(errorOf(db, rc, path, "open"));
        // SQLite quietly opens a file it may not write read-only; the first write would fail.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(refusal(path, "opened read-only"));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // A garbage file opens fine; the first statement that reads it tells.
        std::string mode = checkText(db, "PRAGMA journal_mode=WAL");
        if (mode != "wal") {
            rc = sqlite3_errcode(db);
            if (rc == SQLITE_OK) return fail(refusal(path, "no write-ahead log possible (" + mode + ")"));
            return fail(errorOf(db, rc, path, "journal mode"));
        }
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(errorOf(db, rc, path, "synchronous"));
        // The store is a few hundred rows: checking every page at opening costs well under a
        // millisecond and finds damage before the game trusts what it reads.
        // Only a check that ran and found damage condemns the file; one that could not read it
        // says nothing about its pages.
        int checkRc = SQLITE_OK;
        std::string check = checkText(db, "PRAGMA quick_check", &checkRc);
        if (checkRc != SQLITE_DONE && !isCorruption(checkRc))
            return fail(errorOf(db, checkRc, path, "check"));
        if (check != "ok") return fail({Outcome::Corrupt, "damaged: " + check});
        if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(errorOf(db, rc, path, "schema"));
        if (!prepareStatements(db)) {
            rc = sqlite3_errcode(db);
            // A prefs table of other columns: some other program's database.
            if ((rc & 0xff) == SQLITE_ERROR) return fail({Outcome::Corrupt, "not a preferences store"});
            return fail(errorOf(db, rc, path, "prepare"));
        }
        db_ = db;
        return {};
    }

    bool moveAside(const std::string& path) {
        std::string base = path + ".corrupt-" + timestamp();
        std::string target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
            target = base + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::error("stored preferences: cannot move " + path + " aside: " + ec.message());
            return false;
        }
        // The log and index belong to the damaged file; a fresh store must never replay them.
        std::error_code ignored;
        fs::rename(path + "-wal", target + "-wal", ignored);
        fs::remove(path + "-wal", ignored);
        fs::remove(path + "-shm", ignored);
        Log::error("stored preferences: moved the unusable store aside to " + target);
        return true;
    }

    void openMemory(const std::vector<Row>& rows) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (!prepareStatements(db)) {
            // Only running out of memory gets here; nothing else can be done.
            std::fprintf(stderr, "stored preferences: no memory store: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
        db_ = db;
        inMemory_ = true;
        for (const Row& r : rows) {
            sqlite3_bind_text(upsert_, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, static_cast<int>(r.kind));
            sqlite3_bind_int64(upsert_, 3, r.intValue);
            sqlite3_bind_text(upsert_, 4, r.textValue.data(), static_cast<int>(r.textValue.size()),
                              SQLITE_STATIC);
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
        }
    }

    void openStore() {
        const std::string path = filePath();
        OpenError e = openFile(path);
        if (e.outcome == Outcome::Ok) return;
        if (e.outcome == Outcome::Corrupt || e.outcome == Outcome::Unreadable) {
            Log::error("stored preferences: " + path + " is unusable (" + e.why +
                       "); starting a fresh store");
            if (moveAside(path)) {
                e = openFile(path);
                if (e.outcome == Outcome::Ok) return;
            }
        }
        if (e.outcome == Outcome::Denied)
            Log::error("stored preferences: " + path + " may not be opened for writing (" + e.why +
                       "); the file is left as it is and values are kept in memory for this session only");
        else
            Log::error("stored preferences: cannot use " + path + " (" + e.why +
                       "); values are kept in memory for this session only");
        const bool keepsValues = e.outcome == Outcome::Failed || e.outcome == Outcome::Denied;
        openMemory(keepsValues ? readRowsReadOnly(path) : std::vector<Row>{});
    }

    // After a failed statement: true when the store was replaced and the statement may be retried.
    // A failed read replaces it only when the file is damaged; a read is never worth memory mode.
    bool handleFailure(int rc, const char* what, bool isWrite) {
        if (inMemory_) {
            Log::error(std::string("stored preferences: ") + what +
                       " failed in memory: " + sqlite3_errstr(rc));
            return false;
        }
        const std::string path = filePath();
        const std::string folder = openedFolder_;
        const std::string why = std::string(what) + " failed: " + sqlite3_errmsg(db_);
        if (isCorruption(rc)) {
            Log::error("stored preferences: " + path + " is damaged (" + why + "); starting a fresh store");
            closeDb();
            if (!moveAside(path) || openFile(path).outcome != Outcome::Ok) {
                Log::error("stored preferences: values are kept in memory for this session only");
                openMemory({});
            }
        } else if (isWrite) {
            // The disk is full or gone read-only: play on with what the store held until now.
            Log::error("stored preferences: " + path + " (" + why +
                       "); values are kept in memory for this session only");
            const std::vector<Row> rows = readAllRows(db_);
            closeDb();
            openMemory(rows);
        } else {
            Log::error("stored preferences: " + path + " (" + why + ")");
            return false;
        }
        openedFolder_ = folder;
        return true;
    }
};

// Never destroyed: a static's destructor at exit could run before the last caller's.
Store& store() {
    static Store* s = new Store;
    return *s;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    auto row = s.lookup(key);
    if (!row || row->kind != Kind::Int || row->intValue < INT_MIN || row->intValue > INT_MAX) return fallback;
    return static_cast<int>(row->intValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.write(key, Kind::Int, value, nullptr);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    auto row = s.lookup(key);
    if (!row || row->kind != Kind::String) return fallback;
    return std::move(row->textValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.write(key, Kind::String, 0, &value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    return s.lookup(key).has_value();
}

void PlayerPrefs::Save() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.checkpoint();
}

void PlayerPrefs::open(const std::string& path) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.setExplicitPath(path);
}

void PlayerPrefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.closeDb();
}

std::string PlayerPrefs::path() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    return s.filePath();
}

void PlayerPrefs::wipeForTests() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    s.wipe();
}

bool PlayerPrefs::isPersistent() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    return s.persistent();
}

std::string PlayerPrefs::integrityCheck() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    return s.integrity();
}

} // namespace velmora
