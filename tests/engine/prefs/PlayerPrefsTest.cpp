#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

// Every test gets its own data folder and store file.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velmora-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::closeFile();
        Log::setQuiet(true);
        Application::setPersistentDataPath(dir.string());
        file = dir / "prefs.sqlite";
        PlayerPrefs::open(file.string());
    }
    void TearDown() override {
        PlayerPrefs::close();
        PlayerPrefs::open(""); // back to the data folder's file, opened only when used
        Log::stopCapture();
        Log::closeFile();
        Log::setQuiet(false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void reopen() {
        PlayerPrefs::close();
        PlayerPrefs::open(file.string());
    }

    fs::path dir;
    fs::path file;
};

// Keys and values come from outside: quotes, SQL, non-ASCII text and embedded NULs must all
// travel as plain data.
const std::vector<std::string> awkwardTexts = {
    "",
    "plain",
    "O'Brien",
    "\"double\" and 'single'",
    "x'); DROP TABLE prefs; --",
    "%_* LIKE wildcards ?1 :name @p $v",
    "Zürich – Ñandú, Мoсква, 東京駅 🚆",
    "line\nbreak\ttab\\backslash",
    std::string("nul\0inside", 10),
    std::string(5000, 'z'),
};

TEST_F(PlayerPrefsTest, UnwrittenKeysReadAsDefaultsOrFallback) {
    EXPECT_EQ(PlayerPrefs::GetInt("careerLevel"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("careerLevel", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Language", "English"), "English");
    EXPECT_FALSE(PlayerPrefs::HasKey("careerLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    // Reading does not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("careerLevel"));
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    EXPECT_EQ(PlayerPrefs::path(), file.string());
}

TEST_F(PlayerPrefsTest, IntsRoundTripBeforeAndAfterReopening) {
    const std::vector<int> values = {0, 1, -1, 42, -123456, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    for (size_t i = 0; i < values.size(); ++i)
        PlayerPrefs::SetInt("int" + std::to_string(i), values[i]);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE("pass " + std::to_string(pass) + " value " + std::to_string(values[i]));
            EXPECT_TRUE(PlayerPrefs::HasKey("int" + std::to_string(i)));
            EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 99), values[i]);
        }
        reopen();
    }
}

TEST_F(PlayerPrefsTest, AwkwardKeysAndValuesRoundTripAsPlainData) {
    for (size_t k = 0; k < awkwardTexts.size(); ++k) {
        PlayerPrefs::SetString(awkwardTexts[k], awkwardTexts[awkwardTexts.size() - 1 - k]);
        PlayerPrefs::SetInt("n:" + awkwardTexts[k], static_cast<int>(k) - 5);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < awkwardTexts.size(); ++k) {
            SCOPED_TRACE("pass " + std::to_string(pass) + " key #" + std::to_string(k));
            EXPECT_TRUE(PlayerPrefs::HasKey(awkwardTexts[k]));
            EXPECT_EQ(PlayerPrefs::GetString(awkwardTexts[k], "missing"),
                      awkwardTexts[awkwardTexts.size() - 1 - k]);
            EXPECT_EQ(PlayerPrefs::GetInt("n:" + awkwardTexts[k], 99), static_cast<int>(k) - 5);
        }
        reopen();
    }
    // Near-miss keys stay apart: no trimming, case folding or pattern matching.
    EXPECT_FALSE(PlayerPrefs::HasKey("o'brien"));
    EXPECT_FALSE(PlayerPrefs::HasKey("O'Brien "));
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
    EXPECT_FALSE(PlayerPrefs::HasKey("%"));
    EXPECT_EQ(PlayerPrefs::integrityCheck(), "ok");
}

TEST_F(PlayerPrefsTest, ReadingTheOtherKindGivesTheFallbackAndAWriteReplacesTheKind) {
    PlayerPrefs::SetString("trainQR", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("trainQR"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("trainQR", 5), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("trainQR"));

    PlayerPrefs::SetInt("trainQR", 3);
    EXPECT_EQ(PlayerPrefs::GetString("trainQR", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::GetInt("trainQR"), 3);

    PlayerPrefs::SetInt("trainQR", 0); // a stored 0 is still present
    EXPECT_TRUE(PlayerPrefs::HasKey("trainQR"));
    EXPECT_EQ(PlayerPrefs::GetInt("trainQR", 5), 0);
    PlayerPrefs::SetString("Language", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("Language"));
    EXPECT_EQ(PlayerPrefs::GetString("Language", "English"), "");
}

TEST_F(PlayerPrefsTest, LastWriteWinsAndWipeEmptiesTheStore) {
    for (int v = 0; v < 50; ++v)
        PlayerPrefs::SetInt("popCount", v);
    PlayerPrefs::SetString("Language", "Deutsch");
    PlayerPrefs::SetString("Language", "Français");
    EXPECT_EQ(PlayerPrefs::GetInt("popCount"), 49);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Français");
    PlayerPrefs::Save();
    reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("popCount"), 49);

    PlayerPrefs::wipeForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("popCount"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("popCount"));
}

TEST_F(PlayerPrefsTest, RepeatedOpenCloseAndEngineShutdownKeepTheValues) {
    PlayerPrefs::SetInt("tierUnlocked", 2);
    PlayerPrefs::close();
    PlayerPrefs::close();
    PlayerPrefs::open(file.string());
    PlayerPrefs::open(file.string());
    {
        HeadlessWorld world; // shuts the engine down on both ends
        world.step(3);
        EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 2);
        PlayerPrefs::SetInt("tierUnlocked", 3);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3);
    // Use after a close reopens the same file.
    PlayerPrefs::close();
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3);
    PlayerPrefs::close();
    // An orderly close folds the write-ahead log back into the file.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PlayerPrefsTest, DefaultFileFollowsTheDataFolder) {
    const fs::path a = dir / "a", b = dir / "b";
    PlayerPrefs::open("");
    Application::setPersistentDataPath(a.string());
    PlayerPrefs::SetInt("hint", 1);
    EXPECT_EQ(PlayerPrefs::path(), (a / "prefs.sqlite").string());
    EXPECT_TRUE(fs::exists(a / "prefs.sqlite"));

    Application::setPersistentDataPath(b.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("hint"));
    PlayerPrefs::SetInt("hint", 2);

    Application::setPersistentDataPath(a.string());
    EXPECT_EQ(PlayerPrefs::GetInt("hint"), 1);
    Application::setPersistentDataPath(b.string());
    EXPECT_EQ(PlayerPrefs::GetInt("hint"), 2);
    Application::setPersistentDataPath(dir.string());
}

// A writer killed at random moments: after each kill the store must pass SQLite's integrity
// check, hold exactly the keys 0..n-1 with their values, and hold every write the child saw
// finish (it reports each one through a pipe once SetInt/SetString has returned).
TEST_F(PlayerPrefsTest, KilledWriterLeavesAnIntactPrefix) {
    auto key = [](int i) { return "k" + std::to_string(i); };
    auto write = [&](int i) {
        if (i % 2)
            PlayerPrefs::SetString(key(i), std::to_string(-i));
        else
            PlayerPrefs::SetInt(key(i), i);
    };
    auto holds = [&](int i) {
        return i % 2 ? PlayerPrefs::GetString(key(i), "none") == std::to_string(-i)
                     : PlayerPrefs::GetInt(key(i), -1) == i;
    };

    int stored = 0;
    const int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::close(); // a connection must not cross fork()
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            PlayerPrefs::open(file.string());
            for (int i = stored; i < stored + 10'000'000; ++i) {
                write(i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(2);
        }
        ::close(fds[1]);
        // The kill timer starts at the child's first finished write: on a loaded machine its
        // start-up alone can outlast the delay.
        int acknowledged = stored - 1;
        ASSERT_EQ(read(fds[0], &acknowledged, sizeof acknowledged),
                  static_cast<ssize_t>(sizeof acknowledged));
        usleep(static_cast<useconds_t>(40'000 + 17'000 * (round % 4)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
        for (int v; read(fds[0], &v, sizeof v) == sizeof v;)
            acknowledged = v;
        ::close(fds[0]);

        PlayerPrefs::open(file.string());
        ASSERT_EQ(PlayerPrefs::integrityCheck(), "ok");
        ASSERT_TRUE(PlayerPrefs::isPersistent());
        int n = stored;
        while (PlayerPrefs::HasKey(key(n))) {
            ASSERT_TRUE(holds(n)) << "key " << n << " has a wrong value";
            ++n;
        }
        for (int gap = 1; gap <= 3; ++gap)
            EXPECT_FALSE(PlayerPrefs::HasKey(key(n + gap))) << "hole before " << n;
        // Nothing the child saw finish is lost; at most the one write in flight got in unreported.
        EXPECT_GE(n, acknowledged + 1);
        EXPECT_LE(n, acknowledged + 2);
        EXPECT_GT(n, stored) << "the child wrote nothing before it was killed";
        stored = n;
    }
    reopen();
    for (int i = 0; i < stored; ++i)
        ASSERT_TRUE(holds(i)) << "key " << i;
    EXPECT_TRUE(movedAside(dir).empty());
}

struct BadStore {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void makeOtherProgramsDatabase(const fs::path& p) {
    // A sound SQLite file whose "prefs" table has other columns: our own store with one column
    // renamed in its schema text (same length, so the pages stay valid).
    PlayerPrefs::open(p.string());
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::close();
    std::string bytes = readFile(p);
    const std::string from = "int_value INTEGER", to = "int_vXlue INTEGER";
    auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    writeFile(p, bytes);
}

void makeDamagedStore(const fs::path& p) {
    PlayerPrefs::open(p.string());
    for (int i = 0; i < 400; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::close();
    std::string bytes = readFile(p);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>((i * 131) & 0xff);
    writeFile(p, bytes);
}

const std::vector<BadStore> badStores = {
    {"garbage bytes",
     [](const fs::path& p) {
         std::string bytes(8192, '\0');
         for (size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>((i * 7919 + 13) & 0xff);
         writeFile(p, bytes);
     }},
    {"a text file", [](const fs::path& p) { writeFile(p, "tierUnlocked=3\ncareerLevel=12\n"); }},
    {"a SQLite header and nothing else",
     [](const fs::path& p) { writeFile(p, std::string("SQLite format 3\0", 16) + std::string(84, '\x01')); }},
    {"another program's database", makeOtherProgramsDatabase},
    {"a store with damaged pages", makeDamagedStore},
    {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
};

TEST_F(PlayerPrefsTest, UnusableStoreIsMovedAsideAndAFreshOneStarted) {
    for (const BadStore& bad : badStores) {
        SCOPED_TRACE(bad.name);
        const fs::path sub = dir / "case";
        fs::remove_all(sub);
        fs::create_directories(sub);
        const fs::path p = sub / "prefs.sqlite";
        bad.make(p);
        const bool wasFolder = fs::is_directory(p);
        const std::string original = wasFolder ? "" : readFile(p);

        Log::startCapture();
        PlayerPrefs::open(p.string());
        EXPECT_FALSE(PlayerPrefs::HasKey("tierUnlocked"));
        PlayerPrefs::SetInt("tierUnlocked", 2);
        EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 2);
        EXPECT_TRUE(PlayerPrefs::isPersistent());
        EXPECT_TRUE(Log::contains("ERROR: stored preferences")) << "no error logged";
        Log::stopCapture();

        auto aside = movedAside(sub);
        ASSERT_EQ(aside.size(), 1u);
        if (wasFolder)
            EXPECT_TRUE(fs::exists(aside[0] / "inside"));
        else
            EXPECT_EQ(readFile(aside[0]), original) << "the old file must be kept as it was";

        // The fresh store is a real file again.
        PlayerPrefs::close();
        PlayerPrefs::open(p.string());
        EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 2);
        EXPECT_EQ(PlayerPrefs::integrityCheck(), "ok");
        PlayerPrefs::close();
    }
}

TEST_F(PlayerPrefsTest, EmptyFileIsAFreshStoreNotADamagedOne) {
    writeFile(file, "");
    reopen();
    Log::startCapture();
    PlayerPrefs::SetInt("initPrefs", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("initPrefs"), 1);
    EXPECT_FALSE(Log::contains("ERROR"));
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST_F(PlayerPrefsTest, UnwritableFolderKeepsValuesInMemoryForTheSession) {
    // A file where the folder should be: no store can be created there, even for root.
    writeFile(dir / "notafolder", "x");
    const fs::path p = dir / "notafolder" / "prefs.sqlite";
    Log::startCapture();
    PlayerPrefs::open(p.string());
    EXPECT_EQ(PlayerPrefs::GetInt("masterV", 10), 10);
    PlayerPrefs::SetInt("masterV", 4);
    PlayerPrefs::SetString("Language", "Español");
    EXPECT_EQ(PlayerPrefs::GetInt("masterV"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Español");
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_TRUE(Log::contains("ERROR: stored preferences"));
    EXPECT_EQ(readFile(dir / "notafolder"), "x");
}

// Another process holds SQLite's lock bytes of the file (as a second copy of the game in the
// middle of a write would): the store must not be moved aside; the session plays on in memory
// with the values the file holds, and the file keeps them untouched.
TEST_F(PlayerPrefsTest, LockedStoreIsNeitherMovedAsideNorLost) {
    PlayerPrefs::SetInt("tierUnlocked", 3);
    PlayerPrefs::SetString("Language", "Italiano");
    PlayerPrefs::close();
    const std::string before = readFile(file);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t locker = fork();
    ASSERT_GE(locker, 0);
    if (locker == 0) {
        int fd = ::open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000; // SQLite's pending, reserved and shared lock bytes
        lock.l_len = 512;
        char ok = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) _exit(3);
        for (;;)
            pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 1);

    Log::startCapture();
    PlayerPrefs::open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Italiano");
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_TRUE(Log::contains("ERROR: stored preferences"));
    PlayerPrefs::SetInt("tierUnlocked", 1); // this session only
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 1);
    PlayerPrefs::close();

    kill(locker, SIGKILL);
    waitpid(locker, nullptr, 0);
    EXPECT_TRUE(movedAside(dir).empty());
    EXPECT_EQ(readFile(file), before);
    PlayerPrefs::open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3);
    EXPECT_TRUE(PlayerPrefs::isPersistent());
}

// A store that opened and wrote well, whose next write the disk refuses (full, or a quota
// reached: here a file-size limit): the failure is reported, and the session plays on in memory
// with everything it had and the new value. Runs in a child process: the limit is the process's.
TEST_F(PlayerPrefsTest, AWriteThatFailsAfterAGoodOpenIsReported) {
    PlayerPrefs::close();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(out[0]);
        auto report = [&](const std::string& text) {
            if (::write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
            _exit(0);
        };
        Log::startCapture();
        PlayerPrefs::open(file.string());
        PlayerPrefs::SetInt("tierUnlocked", 3);
        const bool openedWell = PlayerPrefs::isPersistent() && !Log::contains("ERROR");
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ec;
            largest = std::max<std::uintmax_t>(largest, fs::file_size(file.string() + suffix, ec) * !ec);
        }
        const rlim_t limit = static_cast<rlim_t>(largest + 16384);
        struct rlimit fsize {
            limit, limit
        };
        if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) report("no limit");
        const std::string big(1 << 20, 'x');
        PlayerPrefs::SetString("Language", big);
        report("opened " + std::to_string(openedWell) + " persistent " +
               std::to_string(PlayerPrefs::isPersistent()) + " kept " +
               std::to_string(PlayerPrefs::GetInt("tierUnlocked")) + " new " +
               std::to_string(PlayerPrefs::GetString("Language") == big) + " logged " +
               std::to_string(Log::contains("ERROR: stored preferences") &&
                              Log::contains("values are kept in memory")));
    }
    ::close(out[1]);
    std::string seen;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(seen, "opened 1 persistent 0 kept 3 new 1 logged 1");
    // The file holds what was stored before the failure, and is not condemned for it.
    EXPECT_TRUE(movedAside(dir).empty());
    PlayerPrefs::open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    EXPECT_TRUE(PlayerPrefs::isPersistent());
}

// Sets or clears the file's immutable flag (chattr +i): even root may then not open it for
// writing (EPERM). False where the file system or the process's capabilities do not allow it.
bool setImmutable(const fs::path& p, bool on) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// What a session of the game sees of a store it may not write: runs in a child process that, as
// root (whom permission bits do not stop), first becomes an unprivileged user. Returns "read
// <value before> persistent <0|1> set <value after writing> logged <0|1>", or "no user" when the
// child could not drop its privileges.
std::string sessionAsPlayer(const fs::path& file, bool dropPrivileges) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(out[0]);
        auto report = [&](const std::string& text) {
            if (::write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
            _exit(0);
        };
        constexpr uid_t kNobody = 65534;
        if (dropPrivileges && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            report("no user");
        Log::startCapture();
        PlayerPrefs::open(file.string());
        int before = PlayerPrefs::GetInt("tierUnlocked", -1);
        bool persistent = PlayerPrefs::isPersistent();
        PlayerPrefs::SetInt("tierUnlocked", 7);
        int after = PlayerPrefs::GetInt("tierUnlocked", -1);
        bool logged = Log::contains("may not be opened for writing");
        PlayerPrefs::close();
        report("read " + std::to_string(before) + " persistent " + std::to_string(persistent) + " set " +
               std::to_string(after) + " logged " + std::to_string(logged));
    }
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended with " + std::to_string(status);
    return text;
}

// The player's progress in a file the game may not open for writing (made by another user, or
// protected by the system) is not damage: the file stays where it is, untouched, and the session
// plays on in memory, starting from whatever of it could be read.
TEST_F(PlayerPrefsTest, StoreThePlayerMayNotWriteIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> protect; // false: cannot be set up here
        std::function<void(const fs::path&)> release;
        bool dropPrivileges;
        const char* expected;
    };
    const Case cases[] = {
        {"no permission to read or write (mode 000)",
         [](const fs::path& p) { return chmod(p.c_str(), 0) == 0; }, [](const fs::path&) {}, true,
         "read -1 persistent 0 set 7 logged 1"},
        {"read-only permission (mode 444)", [](const fs::path& p) { return chmod(p.c_str(), 0444) == 0; },
         [](const fs::path&) {}, true, "read 3 persistent 0 set 7 logged 1"},
        {"an immutable file (EPERM even for root)", [](const fs::path& p) { return setImmutable(p, true); },
         [](const fs::path& p) { setImmutable(p, false); }, false, "read 3 persistent 0 set 7 logged 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / "case";
        fs::remove_all(sub);
        fs::create_directories(sub);
        // A folder the player may write: the file could be moved aside, and must not be.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(sub, fs::perms::all);
        const fs::path p = sub / "prefs.sqlite";
        PlayerPrefs::open(p.string());
        PlayerPrefs::SetInt("tierUnlocked", 3);
        PlayerPrefs::close();
        const std::string before = readFile(p);
        ASSERT_FALSE(before.empty());
        if (!c.protect(p)) {
            std::cout << "[  NOTE    ] not set up on this machine: " << c.name << "\n";
            continue;
        }
        std::string seen = sessionAsPlayer(p, c.dropPrivileges);
        c.release(p);
        if (seen == "no user") {
            std::cout << "[  NOTE    ] no unprivileged user for: " << c.name << "\n";
            continue;
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_TRUE(movedAside(sub).empty()) << "the store was moved aside";
        chmod(p.c_str(), 0600);
        EXPECT_TRUE(readFile(p) == before) << "the store was changed";
        PlayerPrefs::open(p.string());
        EXPECT_EQ(PlayerPrefs::GetInt("tierUnlocked"), 3) << "the progress is gone";
        PlayerPrefs::close();
    }
}

} // namespace
