// The velmora executable itself, run as a player's script runs it: exit status, messages, the
// report and trace left behind.
#include "app/drive/Printable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. posix_spawn gets it so that the child inherits the
// test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Built beside the test programs' folder: build/test/velmora for build/test/tests/app_tests.
fs::path executable() {
    // The link names the running test program, so the result does not depend on the working
    // directory.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora";
}

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// search in the tests.
std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Ended {
    int status = -1; // exit status, 128+N when killed by signal N
    std::string err;
};

// One run of the program as a child process. The constructor spawns it with its output sent to
// files in `dir`, poll reaps it and keeps its status, and the destructor kills and reaps a child
// that still runs, so a failed assertion leaves no process behind.
class Velmora {
  public:
    Velmora(const fs::path& dir, std::vector<std::string> args) : dir_(dir) {
        args.insert(args.begin(), {executable().string(), "--data-dir", (dir / "data").string()});
        // posix_spawn takes a null-terminated array of writable strings. The pointers lead into
        // `args`, which must not change once they are collected.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // After a failed spawn the value in pid_ is unspecified; -1 is what started() and the
        // destructor can test.
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Velmora() {
        // Once poll has reaped the child, its number may belong to another process, so only a
        // child not yet reaped is killed.
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            int st;
            ::waitpid(pid_, &st, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // Call it only after started() held: with pid_ at -1, kill addresses every process the user
    // may signal.
    void signal(int s) { ::kill(pid_, s); }

    // Waits until `ready` holds or the program ended; false when neither came in time.
    bool waitFor(const std::function<bool()>& ready, std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            // `ready` is asked before poll, so a condition that already holds counts even if the
            // program has ended.
            if (ready()) return true;
            if (poll()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The run's end, once it has ended within `limit` (else status -1).
    Ended finish(std::chrono::seconds limit) {
        // A condition that never holds makes this a wait for the program's end alone.
        waitFor([] { return false; }, limit);
        Ended r;
        if (done_) r.status = status_;
        r.err = readAll(dir_ / "stderr.txt");
        return r;
    }

  private:
    bool poll() {
        if (done_) return true;
        int st = 0;
        // With WNOHANG waitpid returns 0 while the child runs. Once it returns the pid the child
        // is gone from the process table and cannot be waited for again, so the status is stored.
        if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
        done_ = true;
        // An exit with 2 gives 2; death by SIGKILL, signal 9, gives 137, the way a shell reports
        // it.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
        return true;
    }
    fs::path dir_;
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// Loading a route takes a few seconds in the sanitized build; a busy machine takes longer.
constexpr std::chrono::seconds kLimit{180};

// Gives each test an empty folder of its own, removed afterwards, and helpers that watch the files
// the program writes there.
class Executable : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(executable())) << executable() << " is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, test name and a hash of the parameter's printed text keep parallel runs and
        // the cases of one parameterized test apart. value_param() is null for a test without a
        // parameter.
        dir = fs::temp_directory_path() /
              ("velmora-main-" + std::to_string(::getpid()) + "-" + info->name() + "-" +
               std::to_string(std::hash<std::string>{}(info->value_param() ? info->value_param() : "")));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int temporaries() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
        return n;
    }
    // The drive runs: rows have reached the trace's temporary file.
    bool traceGrows() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            std::error_code gone; // the file may be renamed away meanwhile
            // The rfind from position 0 is a prefix test. On failure file_size returns the largest
            // value, which is above 0, so `gone` has to be checked as well.
            if (e.path().filename().string().rfind(".trace.csv.tmp-", 0) == 0 &&
                fs::file_size(e.path(), gone) > 0 && !gone)
                return true;
        }
        return false;
    }
    // A drive that stands at its first station until stopped.
    std::vector<std::string> longDrive() const {
        return {"--headless",
                "--quick",
                "route=1,train=1,cars=3,from=1,to=3",
                "--max-seconds",
                "100000",
                "--report",
                (dir / "report.json").string(),
                "--trace",
                (dir / "trace.csv").string()};
    }
};

} // namespace

TEST_F(Executable, SigtermEndsTheDriveWithItsReportAndTraceWhole) {
    Velmora v(dir, longDrive());
    ASSERT_TRUE(v.started());
    // Waiting for trace rows makes the signal arrive during the drive and not while the route
    // loads.
    ASSERT_TRUE(v.waitFor([&] { return traceGrows(); }, kLimit)) << readAll(dir / "stderr.txt");
    v.signal(SIGTERM);
    Ended r = v.finish(kLimit);
    // 143 would come from an exit with that code as well as from death by the signal; the report's
    // "interrupted" shows that the program handled it.
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;

    std::string report = readAll(dir / "report.json");
    EXPECT_NE(report.find("\"result\": \"interrupted\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"signal\": 15"), std::string::npos) << report;

    std::ifstream trace(dir / "trace.csv");
    std::string header, row, last;
    std::getline(trace, header);
    EXPECT_EQ(header.rfind("frame,t,dt,trainPos,", 0), 0u) << header;
    int rows = 0;
    while (std::getline(trace, row)) {
        last = row;
        ++rows;
    }
    EXPECT_GT(rows, 0);
    // As many commas in the last row as in the header show that no column is missing; the newline
    // check below covers the end of the file.
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), std::count(header.begin(), header.end(), ','))
        << last;
    std::string text = readAll(dir / "trace.csv");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(temporaries(), 0);
}

// A process killed outright leaves the files it was writing as they were.
TEST_F(Executable, AKilledDriveLeavesTheOldFiles) {
    std::ofstream(dir / "report.json") << "old report\n";
    std::ofstream(dir / "trace.csv") << "old trace\n";
    Velmora v(dir, longDrive());
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.waitFor([&] { return traceGrows(); }, kLimit)) << readAll(dir / "stderr.txt");
    // SIGKILL cannot be caught, so the program gets no chance to finish or tidy up. The old
    // contents survive only if unfinished output stays out of the final file names.
    v.signal(SIGKILL);
    EXPECT_EQ(v.finish(kLimit).status, 128 + SIGKILL);
    EXPECT_EQ(readAll(dir / "report.json"), "old report\n");
    EXPECT_EQ(readAll(dir / "trace.csv"), "old trace\n");
}

namespace {
// One command line with its expected outcome. A null `script` writes no file and a null `result`
// skips the report check, while `message` is searched for in every case and must be set.
struct RunCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the test's folder
    const char* script;            // written to @/drive.txt when set
    int status;
    const char* message; // in stderr
    const char* result;  // the report's result, when a report is asked for
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RunCase's namespace. Its
// text appears in failure output and, through value_param(), feeds the hash in the folder's name.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "velmora";
    for (const auto& a : c.args)
        *os << " " << velmora::app::printable(a);
    *os << " -> exit " << c.status;
}

class ExecutableRun : public Executable, public ::testing::WithParamInterface<RunCase> {};
} // namespace

TEST_P(ExecutableRun, ExitsWithItsStatusAndSaysWhy) {
    const RunCase& c = GetParam();
    if (c.script) std::ofstream(dir / "drive.txt") << c.script;
    std::vector<std::string> args;
    for (std::string a : c.args) {
        // Only the first "@" of an argument is replaced: "@/drive.txt" becomes the folder's path
        // followed by "/drive.txt".
        if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    Velmora v(dir, args);
    ASSERT_TRUE(v.started());
    Ended r = v.finish(kLimit);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The cases with status 2 are refused before a drive begins, so the log must hold no "starting
    // " line.
    if (c.status == 2) {
        EXPECT_EQ(r.err.find("starting "), std::string::npos) << "a drive started: " << r.err;
    }
    if (c.result) {
        std::string report = readAll(dir / "report.json");
        EXPECT_NE(report.find(std::string("\"result\": \"") + c.result + "\""), std::string::npos) << report;
    }
}

// EscapedBytes expects the control byte spelled out as the four characters \x1b. ScriptPressFails
// alone gets as far as running its script, so it ends with 1 and leaves a report. The lambda at
// the end turns `name` into the test's name, which must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Main, ExecutableRun,
    ::testing::Values(
        RunCase{"NanSeconds",
                {"--headless", "--max-seconds", "nan"},
                nullptr,
                2,
                "velmora: --max-seconds needs",
                nullptr},
        RunCase{
            "EscapedBytes", {"--headless", "--career", "\x1b[2J"}, nullptr, 2, "(got '\\x1b[2J')", nullptr},
        RunCase{"UnwritableReport",
                {"--headless", "--autopilot", "--report", "/nonexistent/r.json"},
                nullptr,
                2,
                "velmora: --report: cannot write in /nonexistent",
                nullptr},
        RunCase{"MissingScript",
                {"--headless", "--input-script", "@/none.txt"},
                nullptr,
                2,
                "cannot read ",
                nullptr},
        RunCase{"ScriptPressFails",
                {"--headless", "--quick", "route=1,train=1,cars=3,from=1,to=3", "--input-script",
                 "@/drive.txt", "--report", "@/report.json"},
                "1 press NoSuchWidget\n",
                1,
                "drive.txt: line 1: no widget NoSuchWidget to press",
                "error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The screenshot alone pictures the drive once it is on screen, and the program stops there.
TEST_F(Executable, AScreenshotAloneStopsAtTheDrivesFirstFrame) {
    Velmora v(dir, {"--headless", "--quick", "route=1,train=1,cars=3,from=1,to=3", "--screenshot",
                    (dir / "shot.png").string(), "--report", (dir / "report.json").string()});
    ASSERT_TRUE(v.started());
    Ended r = v.finish(kLimit);
    // Stops the test on a failed run, because file_size below throws when the picture does not
    // exist.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);
    std::string report = readAll(dir / "report.json");
    auto at = report.find("\"frames\": ");
    ASSERT_NE(at, std::string::npos) << report;
    // The searched text is 10 characters long, so the number starts at at + 10; stoi stops at the
    // first character that is not a digit.
    int frames = std::stoi(report.substr(at + 10));
    EXPECT_GT(frames, 2) << "the loading screen is not the drive";
    EXPECT_LT(frames, 60) << "one frame after the drive is set up";
}

// A screenshot at the end of a longer drive steps the frames before it undrawn and still pictures
// the scene the drive ended in, not an empty frame.
TEST_F(Executable, AScreenshotAfterADrivesSecondsPicturesItsLastFrame) {
    Velmora v(dir, {"--headless", "--quick", "route=1,train=1,cars=3,from=1,to=3", "--autopilot",
                    "--max-seconds", "20", "--screenshot", (dir / "late.png").string()});
    ASSERT_TRUE(v.started());
    Ended r = v.finish(kLimit);
    ASSERT_EQ(r.status, 0) << r.err;
    // An empty 1280x720 frame packs into a few kilobytes; the drawn line, its HUD and land do not.
    EXPECT_GT(fs::file_size(dir / "late.png"), 50000u);
}
