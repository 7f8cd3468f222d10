/*
 * Checks that a file written through AtomicFile shows either its old contents or the complete new
 * ones. The tests work in a temporary directory that the fixture makes and removes for each of
 * them, so counting its entries shows whether a writer left a spare file behind. The cases are a
 * writer dropped before commit, a writer process killed half way, and paths refused before any
 * writing starts.
 */
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velmora-atomic-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so the string must be writable and the real
        // path is read back from it.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string read(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The {} becomes a default iterator, which marks the end of a directory walk. A leftover
    // temporary file would raise the count above 1.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST_F(AtomicFileTest, ReplacesTheOldFileOnlyOnCommit) {
    fs::path p = dir / "report.json";
    std::string err;
    ASSERT_TRUE(AtomicFile::writeWhole(p.string(), "old", err)) << err;
    {
        AtomicFile f(p.string());
        ASSERT_TRUE(f.open(err)) << err;
        f.write("new, half");
        EXPECT_EQ(read(p), "old"); // nothing replaced while writing
    }                              // never committed: dropped
    EXPECT_EQ(read(p), "old");
    EXPECT_EQ(entries(), 1u);
    AtomicFile f(p.string());
    ASSERT_TRUE(f.open(err));
    f.write("new");
    ASSERT_TRUE(f.commit(err)) << err;
    EXPECT_EQ(read(p), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, AKilledWriterLeavesTheOldFileWhole) {
    fs::path p = dir / "trace.csv";
    std::string err;
    ASSERT_TRUE(AtomicFile::writeWhole(p.string(), "frame\n1\n", err));
    // Through this pipe the child says that its rows are written, so the kill lands after the
    // writing and before any commit.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile f(p.string());
        std::string e;
        // _exit leaves the forked child without running the exit handlers and test teardown it
        // inherited from the parent.
        if (!f.open(e)) _exit(2);
        for (int i = 0; i < 1000; ++i)
            f.write("frame,value,value,value\n");
        // Without the flush, rows could still sit in the child's stdio buffer and die with it,
        // leaving less of a half-written file to test.
        std::fflush(f.stream());
        if (::write(ready[1], "x", 1) != 1) _exit(3);
        for (;;)
            pause(); // killed before it commits
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the file is read.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(read(p), "frame\n1\n");
}

TEST_F(AtomicFileTest, RefusesPlacesItCannotWrite) {
    struct Row {
        fs::path path;
        const char* reason;
    };
    fs::create_directory(dir / "folder");
    for (const Row& row : {Row{dir / "missing" / "r.json", "cannot write in"},
                           Row{dir / "folder", "is a folder"}, Row{"", "no file name"}}) {
        std::string err;
        EXPECT_FALSE(AtomicFile::checkWritable(row.path.string(), err)) << row.path;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
    std::string err;
    EXPECT_TRUE(AtomicFile::checkWritable((dir / "fresh.json").string(), err)) << err;
    EXPECT_FALSE(fs::exists(dir / "fresh.json")); // a check writes nothing
}

} // namespace
} // namespace velmora
