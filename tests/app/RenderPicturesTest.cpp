// `velmora --render-pictures FOLDER`, the menu's picture renderer, run as the menu runs it:
// offscreen, detached, writing PNG files whole.
#include "app/drive/Options.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Process.h"
#include "engine/render/TextureFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Runs the built game binary as a separate process and judges it from outside: by its exit status,
// its captured output and the files it leaves in a picture folder. The fixture gives each test a
// scratch folder; start() launches the child, finish() waits for it or kills it, and run() chains
// the two. The tests cover a complete run, a run killed midway and repeated, the clearing of
// neighbouring folders and a rejected name. The option test is the exception: it calls the parser
// directly and starts no process.
fs::path executable() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora";
}

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class RenderPictures : public ::testing::Test {
  protected:
    // The cache sits two levels below dir, so folders beside it under "pictures" can play the
    // caches of other builds.
    fs::path dir, cache;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(executable())) << executable() << " is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir =
            fs::temp_directory_path() / ("velmora-render-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        cache = dir / "pictures" / "build";
        // Only dir is made here, since the child's output file goes there; the cache folder is
        // left for the renderer to create.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int start(const std::vector<std::string>& args) {
        Process::Spawn s;
        s.argv = {executable().string()};
        s.argv.insert(s.argv.end(), args.begin(), args.end());
        // The offscreen video driver and the null audio backend let the child run on a machine
        // with no display or sound device.
        s.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}};
        s.outputFile = (dir / "output.txt").string();
        std::string error;
        const int pid = Process::spawnDetached(s, error);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function returning int.
        EXPECT_GT(pid, 0) << error;
        return pid;
    }
    // The exit status within `limit` (-1 when still running then, and killed).
    int finish(int pid, std::chrono::seconds limit = std::chrono::seconds(180)) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = -1;
        while (std::chrono::steady_clock::now() < until) {
            if (Process::poll(pid, &status) != Process::State::running) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        Process::poll(pid);
        return -1;
    }
    int run(const std::vector<std::string>& args) { return finish(start(args)); }
    std::string output() const { return readAll(dir / "output.txt"); }

    // A whole picture of the renderer's size, or a failure naming what is wrong.
    static ::testing::AssertionResult wholePicture(const fs::path& p) {
        Texture t;
        std::string error;
        if (!TextureFile::read(p.string(), t, error)) return ::testing::AssertionFailure() << error;
        if (t.width != 480 || t.height != 270)
            return ::testing::AssertionFailure() << p << " is " << t.width << "x" << t.height;
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(RenderPictures, OneTrainDrawnOffscreenIsAWholePictureOfTheTrainUnderASky) {
    ASSERT_EQ(run({"--render-pictures", cache.string(), "--pictures", "train2"}), 0) << output();
    const fs::path png = cache / "train2.png";
    ASSERT_TRUE(wholePicture(png)) << output();
    EXPECT_FALSE(fs::exists(cache / "train1.png")) << "only the picture asked for";

    Texture t;
    std::string error;
    ASSERT_TRUE(TextureFile::read(png.string(), t, error));
    // Sky above (blue over red), a picture with many colours (a lit model, not a cleared frame),
    // and something other than sky and grass in the middle: the train.
    const Color sky = t.getPixel(240, 265);
    // Row 0 is the bottom of the picture, so y = 265 of 270 lies just under the top edge.
    EXPECT_GT(sky.b, sky.r + 0.1f);
    std::set<uint32_t> colours;
    // Four bytes a pixel, with the fourth left out of the key: bytes 1, 2, 3 become 0x010203, so
    // pixels differing only in alpha count as one colour.
    for (size_t i = 0; i + 3 < t.pixels.size(); i += 4)
        colours.insert(uint32_t(t.pixels[i]) << 16 | uint32_t(t.pixels[i + 1]) << 8 | t.pixels[i + 2]);
    EXPECT_GT(colours.size(), 2000u);
    int train = 0;
    for (int y = 90; y < 180; ++y)
        for (int x = 120; x < 360; ++x) {
            const Color c = t.getPixel(x, y);
            // A neutral grey of 0.5, 0.5, 0.5 passes neither test and counts as train; 0.3, 0.4,
            // 0.2 is taken for grass and 0.4, 0.5, 0.7 for sky.
            const bool grassOrSky = (c.g > c.r + 0.08f && c.g > c.b) || c.b > c.r + 0.1f;
            train += grassOrSky ? 0 : 1;
        }
    // The box is 240 by 90, or 21600 pixels, so more than 7200 of them must be train.
    EXPECT_GT(train, 240 * 90 / 3);
    // Nothing else is left in the folder but the lock and the logs.
    for (const auto& e : fs::directory_iterator(cache)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "train2.png" || name == "render.lock" || name == "velmora.log") << name;
    }
    // The lock file itself may stay behind; what matters is that no process still holds it.
    EXPECT_FALSE(FileLock::isHeld((cache / "render.lock").string())) << "let go at the end";

    // A second run finds it there and draws nothing.
    const std::string bytes = readAll(png);
    ASSERT_EQ(run({"--render-pictures", cache.string(), "--pictures", "train2"}), 0) << output();
    EXPECT_EQ(readAll(png), bytes);
}

TEST_F(RenderPictures, AKilledRendererLeavesNoHalfPictureAndTheNextOneFinishes) {
    // Routes take longest: killed while they are drawn.
    const std::vector<std::string> args = {"--render-pictures", cache.string(), "--pictures",
                                           "train3,route1,route2,route3"};
    // start() instead of run(), because the test needs the process id while the child is still
    // drawing.
    const int pid = start(args);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    // The first name in the list appearing on disk is the cue to kill. The loop also ends if the
    // child exits by itself or the time runs out, and the check for train3.png below then tells
    // whether there was a picture.
    while (!fs::exists(cache / "train3.png") && std::chrono::steady_clock::now() < until &&
           Process::poll(pid) == Process::State::running)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    // Waits until the killed child is gone, so the folder no longer changes while it is listed.
    finish(pid);
    ASSERT_TRUE(fs::exists(cache / "train3.png")) << output();
    for (const auto& e : fs::directory_iterator(cache)) {
        // A temporary name such as ".route2.png.tmp-1-2-3" has the extension ".tmp-1-2-3", so
        // unfinished files are passed over here and checked only after the second run.
        if (e.path().extension() == ".png") {
            EXPECT_TRUE(wholePicture(e.path()));
        }
    }

    ASSERT_EQ(run(args), 0) << output();
    for (const char* name : {"train3.png", "route1.png", "route2.png", "route3.png"})
        EXPECT_TRUE(wholePicture(cache / name)) << name;
    for (const auto& e : fs::directory_iterator(cache))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
            << "a killed run's leftovers are cleared: " << e.path();
}

TEST_F(RenderPictures, TheCachesOfOtherBuildsAreClearedButNotOneAtWork) {
    const fs::path old = dir / "pictures" / "old-build", busy = dir / "pictures" / "busy-build",
                   foreign = dir / "pictures" / "holiday";
    fs::create_directories(old);
    fs::create_directories(busy);
    fs::create_directories(foreign);
    std::ofstream(old / "train1.png") << "x";
    std::ofstream(old / "render.log") << "x";
    // A leftover temporary file must not save the folder: picture, log and temporary names
    // together still count as a cache to clear.
    std::ofstream(old / ".route2.png.tmp-1-2-3") << "x";
    // Not ours: a folder with anything else in it stays.
    std::ofstream(foreign / "train1.png") << "x";
    std::ofstream(foreign / "beach.png") << "x";
    FileLock lock;
    std::string error;
    // The test process holds this lock throughout the child's run, which makes the folder look in
    // use. The lock object has to outlive the run below.
    ASSERT_TRUE(lock.tryLock((busy / "render.lock").string(), error)) << error;
    ASSERT_EQ(run({"--render-pictures", cache.string(), "--pictures", "train1"}), 0) << output();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(foreign / "beach.png"));
    EXPECT_TRUE(wholePicture(cache / "train1.png"));
}

TEST(RenderPicturesOptions, NamesAreCheckedAndTheListGoesWithTheFolder) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::Options::parse({"--render-pictures", "/tmp/p", "--pictures", "train1,route3"}, o, error))
        << error;
    EXPECT_EQ(o.renderPictures, "/tmp/p");
    EXPECT_EQ(o.pictures, (std::vector<std::string>{"train1", "route3"}));
    // Assigning {} inside the call empties the options first, so the folder parsed above cannot
    // satisfy this check.
    EXPECT_FALSE(app::Options::parse({"--pictures", "train1"}, o = {}, error));
    EXPECT_NE(error.find("--render-pictures"), std::string::npos) << error;
    // The option needs a folder after it.
    EXPECT_FALSE(app::Options::parse({"--render-pictures"}, o = {}, error));
    // Hidden: the player's help does not list it.
    EXPECT_EQ(std::string(app::Options::usage()).find("render-pictures"), std::string::npos);
}

TEST_F(RenderPictures, ABadPictureNameEndsTheRunWithItsReason) {
    // The good name comes first on purpose: with train1.png absent afterwards, the whole list must
    // have been checked before anything was drawn.
    EXPECT_EQ(run({"--render-pictures", cache.string(), "--pictures", "train1,tram2"}), 2);
    EXPECT_NE(output().find("no picture named 'tram2'"), std::string::npos) << output();
    EXPECT_FALSE(fs::exists(cache / "train1.png"));
}
