// A run through the real menu: the executable plays the example menu script (career tier 1,
// scenarios 1-3 with the autopilot) from a first run, and a second start finds the progress
// stored; a script line that cannot be played ends the run as an error naming the line.
#include "app/drive/MenuRun.h"
#include "app/drive/DriveSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/frontend/MenuScript.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::app;

namespace {

// Built beside the test programs' folder: build/test/velmora for build/test/tests/app_tests.
fs::path executable() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora";
}

// The source tree holds the example scripts; the test data folder sits in it at tests/data.
fs::path example(const char* name) {
    return fs::path(VELMORA_TEST_DATA).parent_path().parent_path() / "docs" / "examples" / name;
}

std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Ended {
    int status = -1; // -1: still running after the limit (then killed)
    std::string err;
};

// velmora --headless --data-dir DIR/data ARGS, to its end (at most `limit`), stderr kept.
Ended runVelmora(const fs::path& dir, std::vector<std::string> args, std::chrono::seconds limit) {
    args.insert(args.begin(), {executable().string(), "--headless", "--data-dir", (dir / "data").string()});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path err = dir / "stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    Ended r;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    if (pid <= 0) return r;
    const auto until = std::chrono::steady_clock::now() + limit;
    int st = 0;
    while (::waitpid(pid, &st, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &st, 0);
            r.err = readAll(err);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = readAll(err);
    return r;
}

// Three drives and their debriefings take a few seconds in the sanitized build; a busy machine
// takes longer.
constexpr std::chrono::seconds kLimit{300};

class MenuRunExecutable : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(executable())) << executable() << " is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("velmora-menurun-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(MenuRunExecutable, PlaysTheFirstThreeScenariosAndAStartFindsTheProgress) {
    const fs::path script = example("career-tier1.menu");
    ASSERT_TRUE(fs::exists(script)) << script;
    Ended first =
        runVelmora(dir, {"--menu-script", script.string(), "--report", (dir / "run.json").string()}, kLimit);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto run = nlohmann::json::parse(readAll(dir / "run.json"));
    EXPECT_EQ(run["result"], "done") << run.dump(2);
    ASSERT_EQ(run["drives"].size(), 3u) << run.dump(2);
    for (int i = 0; i < 3; ++i) {
        const auto& d = run["drives"][size_t(i)];
        SCOPED_TRACE("drive " + std::to_string(i + 1));
        EXPECT_EQ(d["mode"], "career");
        EXPECT_EQ(d["tier"], 1);
        EXPECT_EQ(d["scenario"], i + 1) << "the menu launched the scenario pressed";
        EXPECT_EQ(d["result"], "completed");
        EXPECT_FALSE(d["stops"].empty());
        EXPECT_EQ(d["penalties"]["total"], 0) << "the autopilot earns no penalty";
        // The debriefing's figures: a completed, clean drive scores on every count but penalties.
        for (const char* k : {"scenarioScore", "finishScore", "timeliScore", "accuracyScore", "totalScore"}) {
            ASSERT_TRUE(d[k].is_number_integer()) << k << ": " << d.dump(2);
            EXPECT_GT(d[k].get<int>(), 0) << k;
        }
        EXPECT_EQ(d["penaltyScore"], 0);
    }
    // Continue after a career drive returns to the tier selection.
    EXPECT_EQ(run["menu"]["menuState"], 1);
    const int carried = run["menu"]["previousTotal"].get<int>();

    // A new start with nothing to do: the menu opens on the home screen with the progress stored.
    std::ofstream(dir / "empty.menu").close();
    Ended second = runVelmora(
        dir, {"--menu-script", (dir / "empty.menu").string(), "--report", (dir / "restart.json").string()},
        kLimit);
    ASSERT_EQ(second.status, 0) << second.err;
    const auto restart = nlohmann::json::parse(readAll(dir / "restart.json"));
    EXPECT_EQ(restart["result"], "done");
    EXPECT_TRUE(restart["drives"].empty());
    const auto& m = restart["menu"];
    EXPECT_EQ(m["scene"], "MainMenu");
    EXPECT_EQ(m["menuState"], 0);
    EXPECT_GT(m["careerLevel"].get<int>(), 0);
    EXPECT_EQ(m["previousTotal"], carried) << "the experience toward the next level is kept";
    EXPECT_EQ(m["tierUnlocked"], 1);
    // Completing a scenario opens the first locked one after it: 1-3 completed open 4-6.
    for (int s = 0; s < 15; ++s) {
        const int want = s < 3 ? 2 : s < 6 ? 1 : 0;
        EXPECT_EQ(m["Tier0Scenario" + std::to_string(s)], want) << "scenario " << s + 1;
    }
    EXPECT_EQ(m["Tier1Scenario0"], 1) << "a locked tier's first scenarios stay as the first run set them";
}

TEST_F(MenuRunExecutable, AWidgetThatCannotBePressedEndsTheRunNamingTheLine) {
    // Next is hidden on the home screen.
    std::ofstream(dir / "bad.menu") << "# the home screen has no Next\n0.5 press nextButton\n";
    Ended r = runVelmora(
        dir, {"--menu-script", (dir / "bad.menu").string(), "--report", (dir / "run.json").string()}, kLimit);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("bad.menu: line 2: no widget nextButton to press"), std::string::npos) << r.err;
    const auto run = nlohmann::json::parse(readAll(dir / "run.json"));
    EXPECT_EQ(run["result"], "error");
    EXPECT_EQ(run["scriptLinesDone"], 0);
    EXPECT_EQ(run["menu"]["menuState"], 0);
}

TEST_F(MenuRunExecutable, ABadScriptLineStopsBeforeAnythingRuns) {
    std::ofstream(dir / "bad.menu") << "0 press button0\n0 wait-screen 12\n";
    Ended r = runVelmora(dir, {"--menu-script", (dir / "bad.menu").string()}, kLimit);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("--menu-script: " + (dir / "bad.menu").string() +
                         ": line 2: wait-screen needs one screen number from 0 to 9"),
              std::string::npos)
        << r.err;
}

// A wait that runs out ends the run as an error naming the line and where the menu is.
TEST(MenuRun, AWaitForAScreenThatNeverComesRunsOut) {
    apptest::DriveDataFolder data;
    data.open("menurun");
    {
        HeadlessWorld world;
        installUISystem();
        DriveSession::registerContent();
        MenuRun* run = MenuRun::create();
        std::string err;
        ASSERT_TRUE(MenuRunScript::parse("0 wait-screen 3\n", run->script, err)) << err;
        run->scripted = true;
        run->waitLimit = 5;
        world.loadScene("MainMenu");
        ASSERT_TRUE(world.stepUntil([&] { return run->failed() || run->done(); }, 30 * 60));
        EXPECT_EQ(run->failure(),
                  "menu script: line 1: screen 3 was not shown within 5 s (the menu is on screen 0, "
                  "scene MainMenu)");
        EXPECT_GE(Time::unscaledTime, 5.0);
        EXPECT_LT(Time::unscaledTime, 6.0);
    }
    data.close();
}

// A swipe line is a finger the menu reads as a swipe: left is the next page (swipeP), right the
// one before (swipeN), and each is one swipe.
TEST(MenuRun, ASwipeLineIsOneSwipeOfItsDirection) {
    apptest::DriveDataFolder data;
    data.open("menuswipe");
    {
        HeadlessWorld world;
        installUISystem();
        DriveSession::registerContent();
        MenuRun* run = MenuRun::create();
        std::string err;
        ASSERT_TRUE(MenuRunScript::parse(
            "0.5 press languageClose\n0.5 press button1\n0 wait-screen 3\n0.5 swipe left\n", run->script,
            err))
            << err;
        run->scripted = true;
        world.loadScene("MainMenu");
        ASSERT_TRUE(world.stepUntil([&] { return run->failed() || run->done(); }, 30 * 60));
        ASSERT_FALSE(run->failed()) << run->failure();
        auto* menu = GameObject::Find("ScriptObject")->GetComponent<game::MenuScript>();
        EXPECT_EQ(menu->lastSwipe, 1) << "left: swipeP";
        EXPECT_EQ(game::MenuScript::trainPage, 2);

        ASSERT_TRUE(MenuRunScript::parse("0.5 swipe right\n", run->script, err)) << err;
        run->restartScript();
        ASSERT_TRUE(world.stepUntil([&] { return run->failed() || run->done(); }, 30 * 60));
        EXPECT_EQ(menu->lastSwipe, -1) << "right: swipeN";
        EXPECT_EQ(game::MenuScript::trainPage, 1);
    }
    data.close();
}
