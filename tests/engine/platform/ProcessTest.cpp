/*
 * Launches real shell children and checks how they are detached, polled and reported, then checks
 * file locks within and across processes. A Spawn goes to spawnDetached, which returns a pid, or
 * -1 with an error text; waitEnd polls that pid until the child ends. What the child did is read
 * back from files in a temporary folder made and removed around each test. A child's end can be
 * collected once, after which its pid counts as gone.
 */
#include "engine/platform/Process.h"
#include "engine/platform/FileLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("velmora-process-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The child's end within 30 s: its status, or -1.
    static int waitEnd(int pid) {
        // Stays -1 if poll reports an end without writing a status.
        int status = -1;
        for (int i = 0; i < 3000; ++i) {
            if (Process::poll(pid, &status) != Process::State::running) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    Process::Spawn shell(const std::string& script) {
        Process::Spawn s;
        s.argv = {"/bin/sh", "-c", script};
        return s;
    }
};

} // namespace

TEST_F(ProcessTest, ADetachedChildRunsOnItsOwnAndTheCallerDoesNotWaitForIt) {
    // The child cannot finish before the test lets it: spawning must have come back first.
    Process::Spawn s =
        shell("while [ ! -e go ]; do sleep 0.01; done; echo \"$PICTURE_TEST\" > out; echo noise >&2");
    // The script is the third argument, after the shell and -c. Changing folder first makes the
    // relative names "go" and "out" land in the test's folder.
    s.argv[2] = "cd '" + dir.string() + "' && " + s.argv[2];
    s.env = {{"PICTURE_TEST", "from the game"}, {"HOME", "/nowhere"}};
    // Catches the child's stderr; the script sends its stdout text to "out" itself, so only
    // "noise" is expected here.
    s.outputFile = (dir / "child.log").string();
    std::string error;
    const int pid = Process::spawnDetached(s, error);
    ASSERT_GT(pid, 0) << error;
    // Certain to hold, as "go" does not exist yet and the script is still looping.
    EXPECT_EQ(Process::poll(pid), Process::State::running);
    EXPECT_EQ(::getsid(pid), pid) << "the child leads a session of its own";
    std::ofstream(dir / "go") << "";
    EXPECT_EQ(waitEnd(pid), 0);
    EXPECT_EQ(read(dir / "out"), "from the game\n");
    EXPECT_EQ(read(dir / "child.log"), "noise\n");
    // waitEnd has already collected the status, so a second question finds no such child.
    EXPECT_EQ(Process::poll(pid), Process::State::gone) << "reaped once";
}

TEST_F(ProcessTest, TheChildHasNoneOfTheGamesOpenFiles) {
    // Without the close-on-exec flag the descriptor would pass through exec, so "closed" can only
    // come from the spawn closing it.
    const int fd = ::open((dir / "store").c_str(), O_WRONLY | O_CREAT, 0644); // no O_CLOEXEC
    // Numbers 0 to 2 are the standard streams, which a child has anyway and which would prove
    // nothing.
    ASSERT_GE(fd, 3);
    const std::string n = std::to_string(fd);
    std::string error;
    // $$ is the shell's own pid, so the script looks into its own descriptor table.
    const int pid = Process::spawnDetached(shell("if [ -e /proc/$$/fd/" + n +
                                                 " ]; then echo open; else echo closed; fi > '" +
                                                 (dir / "out").string() + "'"),
                                           error);
    ASSERT_GT(pid, 0) << error;
    EXPECT_EQ(waitEnd(pid), 0);
    ::close(fd);
    EXPECT_EQ(read(dir / "out"), "closed\n");
}

TEST_F(ProcessTest, TheChildsEndIsToldByItsStatus) {
    struct Case {
        const char* script;
        int status;
    };
    // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL is 9,
    // giving 137.
    for (const Case& c : {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"kill -9 $$", 128 + 9}}) {
        SCOPED_TRACE(c.script);
        std::string error;
        const int pid = Process::spawnDetached(shell(c.script), error);
        ASSERT_GT(pid, 0) << error;
        EXPECT_EQ(waitEnd(pid), c.status);
    }
}

TEST_F(ProcessTest, AProgramThatCannotStartIsAnError) {
    std::string error;
    Process::Spawn s;
    // An empty argument list names no program to run.
    EXPECT_EQ(Process::spawnDetached(s, error), -1);
    EXPECT_FALSE(error.empty());
    s.argv = {(dir / "no-such-program").string()};
    error.clear();
    // A program that cannot be executed fails in the spawn call itself, with its name in the
    // error, not later as a child's exit status.
    EXPECT_EQ(Process::spawnDetached(s, error), -1);
    EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;
    // The -1 of a failed spawn may be passed to poll.
    EXPECT_EQ(Process::poll(-1), Process::State::gone);
}

TEST_F(ProcessTest, TheProgramKnowsItsOwnFile) {
    // Tied to the name of the test binary: renaming that target means changing this too.
    EXPECT_EQ(fs::path(Process::selfExecutable()).filename(), "engine_tests");
}

TEST_F(ProcessTest, AFileLockIsHeldByOneHolderAtATimeAndFreedWithIt) {
    const std::string path = (dir / "work.lock").string();
    EXPECT_FALSE(FileLock::isHeld(path)) << "no file yet";
    std::string error;
    {
        FileLock first;
        ASSERT_TRUE(first.tryLock(path, error)) << error;
        // Asking from the holder's own process sees the lock and does not release it, as the
        // refusal below confirms.
        EXPECT_TRUE(FileLock::isHeld(path));
        FileLock second;
        EXPECT_FALSE(second.tryLock(path, error));
        EXPECT_NE(error.find("held by another"), std::string::npos) << error;
        EXPECT_FALSE(second.held());
        // Another process is refused as well, while the holder lives.
        std::string script = "exec 9<'" + path + "'; flock -n 9";
        // Skipped where the flock tool is not installed. With -n it does not wait, and exits with
        // 1 when the lock is taken.
        if (::access("/usr/bin/flock", X_OK) == 0) {
            const int pid = Process::spawnDetached(shell(script), error);
            ASSERT_GT(pid, 0) << error;
            EXPECT_EQ(waitEnd(pid), 1);
        }
    }
    EXPECT_FALSE(FileLock::isHeld(path)) << "let go with its holder";
    FileLock again;
    EXPECT_TRUE(again.tryLock(path, error)) << error;
    // The folder "no" does not exist, so the lock file cannot be made. The object held a lock
    // until this call and ends up with none.
    EXPECT_FALSE(again.tryLock((dir / "no" / "x.lock").string(), error));
    EXPECT_FALSE(again.held()) << "a failed lock holds nothing";
}
