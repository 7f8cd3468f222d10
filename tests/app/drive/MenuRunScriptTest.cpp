// The menu script's lines: every kind of step read, and every kind of bad line refused with the
// line's number and what is wrong.
#include "app/drive/MenuRunScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>

using namespace velmora;
using namespace velmora::app;

namespace {

// One accepted script line and what its single step should hold. The one int serves every kind,
// and IsRead's switch decides what it means: in "0 swipe left" it is the direction -1, in "1
// autopilot off" it is 0 for off.
struct GoodLine {
    const char* text;
    MenuStep::Kind kind;
    double delay;
    // what the step holds: the screen, on (1/0), the direction, or the input action's kind
    int value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing row would be shown as raw bytes instead of its script line.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MenuScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

struct BadLine {
    const char* text;
    const char* error; // the whole message
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MenuScriptBadLine : public ::testing::TestWithParam<BadLine> {};

} // namespace

TEST_P(MenuScriptGoodLine, IsRead) {
    const GoodLine& c = GetParam();
    MenuRunScript s;
    std::string err;
    // Stops here on a refused line, since the checks below index into the steps.
    ASSERT_TRUE(MenuRunScript::parse(c.text, s, err)) << err;
    ASSERT_EQ(s.steps.size(), 1u);
    const MenuStep& step = s.steps[0];
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_DOUBLE_EQ(step.delay, c.delay);
    EXPECT_EQ(step.line, 1);
    // Chosen by the expected kind, not the parsed one. A wrong kind is reported above without
    // ending the test, and the value is then still compared with the field this row is about.
    switch (c.kind) {
    case MenuStep::WaitScreen:
        EXPECT_EQ(step.screen, c.value);
        break;
    case MenuStep::Autopilot:
        EXPECT_EQ(step.on, c.value == 1);
        break;
    case MenuStep::Swipe:
        EXPECT_EQ(step.direction, c.value);
        break;
    case MenuStep::Input:
        // For an input line the value is the kind of the nested action. Its argument, such as the
        // 100 of "3 throttle 100", is not compared here.
        EXPECT_EQ(step.input.kind, c.value);
        // The nested action carries its own line number, which has to agree with the step's.
        EXPECT_EQ(step.input.line, 1);
        break;
    }
}

// The edges of the accepted ranges are here: screens 0 and 9, throttle 100, brake 0 and a delay of
// exactly 86400 seconds. The last row also shows that text after a # on the same line is ignored.
INSTANTIATE_TEST_SUITE_P(
    MenuRunScript, MenuScriptGoodLine,
    ::testing::Values(GoodLine{"0 wait-screen 0", MenuStep::WaitScreen, 0, 0},
                      GoodLine{"2.5 wait-screen 9", MenuStep::WaitScreen, 2.5, 9},
                      GoodLine{"0 autopilot on", MenuStep::Autopilot, 0, 1},
                      GoodLine{"1 autopilot off", MenuStep::Autopilot, 1, 0},
                      GoodLine{"0 swipe left", MenuStep::Swipe, 0, -1},
                      GoodLine{"0 swipe right", MenuStep::Swipe, 0, 1},
                      GoodLine{"0.5 press button0", MenuStep::Input, 0.5, ScriptAction::Press},
                      GoodLine{"0 key Escape", MenuStep::Input, 0, ScriptAction::Key},
                      GoodLine{"3 throttle 100", MenuStep::Input, 3, ScriptAction::Throttle},
                      GoodLine{"0 brake 0", MenuStep::Input, 0, ScriptAction::Brake},
                      GoodLine{"0 pointer down 10 20", MenuStep::Input, 0, ScriptAction::PointerDown},
                      GoodLine{"0 pointer up", MenuStep::Input, 0, ScriptAction::PointerUp},
                      GoodLine{"86400 wait-screen 7   # a day, the longest wait", MenuStep::WaitScreen, 86400,
                               7}));

TEST_P(MenuScriptBadLine, IsRefusedWithItsLine) {
    const BadLine& c = GetParam();
    MenuRunScript s;
    std::string err;
    // Two good lines and a comment before it: the number counts every line of the file.
    const std::string text = std::string("0 press button0\n# then\n\n1 wait-screen 1\n") + c.text + "\n";
    EXPECT_FALSE(MenuRunScript::parse(text, s, err));
    EXPECT_EQ(err, std::string("line 5: ") + c.error);
}

// The rows sit just past the limits (86400.5 seconds, screens -1 and 10, throttle 101) or have an
// argument too few or too many. A negative delay gets the same message as text that is no number,
// while one over a day has its own.
INSTANTIATE_TEST_SUITE_P(
    MenuRunScript, MenuScriptBadLine,
    ::testing::Values(BadLine{"5", "expected SECONDS ACTION [ARG]"},
                      BadLine{"soon press button0", "'soon' is not a time in seconds"},
                      BadLine{"-1 press button0", "'-1' is not a time in seconds"},
                      BadLine{"nan press button0", "'nan' is not a time in seconds"},
                      BadLine{"86400.5 press button0", "'86400.5' seconds is more than a day"},
                      BadLine{"0 wait-screen", "wait-screen needs one screen number from 0 to 9"},
                      BadLine{"0 wait-screen 10", "wait-screen needs one screen number from 0 to 9"},
                      BadLine{"0 wait-screen -1", "wait-screen needs one screen number from 0 to 9"},
                      BadLine{"0 wait-screen 7 8", "wait-screen needs one screen number from 0 to 9"},
                      BadLine{"0 autopilot", "autopilot needs on or off"},
                      BadLine{"0 autopilot yes", "autopilot needs on or off"},
                      BadLine{"0 swipe up", "swipe needs left or right"},
                      BadLine{"0 swipe left right", "swipe needs left or right"},
                      BadLine{"0 press", "press needs a widget name"},
                      BadLine{"0 press a b", "press takes one widget name"},
                      BadLine{"0 key Nothing", "unknown key 'Nothing'"},
                      BadLine{"0 throttle 101", "throttle needs a percentage from 0 to 100"},
                      BadLine{"0 jump", "unknown action 'jump'"}));

// Seconds count from the previous line's end, so a shorter wait after a longer one is fine; the
// file's name leads a message about it.
TEST(MenuRunScriptFile, CountsEachDelayFromThePreviousLineAndNamesTheFile) {
    MenuRunScript s;
    std::string err;
    ASSERT_TRUE(MenuRunScript::parse("5 press button0\n0.5 press tierSelect1\n", s, err)) << err;
    ASSERT_EQ(s.steps.size(), 2u);
    // Kept as written, 0.5, and not turned into a running total of 5.5.
    EXPECT_DOUBLE_EQ(s.steps[1].delay, 0.5);
    EXPECT_EQ(s.steps[1].line, 2);

    // The same script object still holds two steps from the parse above, so this also requires
    // parse to drop what was there before.
    ASSERT_TRUE(MenuRunScript::parse("", s, err));
    EXPECT_TRUE(s.steps.empty()) << "an empty script: the menu starts and settles";

    // The process id keeps test programs running at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("velmora-menuscript-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "bad.menu").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(path) << "0 swipe up\n";
    EXPECT_FALSE(MenuRunScript::load(path, s, err));
    EXPECT_EQ(err, path + ": line 1: swipe needs left or right");
    // A file that cannot be opened has no line to name, so its message gives the path alone.
    EXPECT_FALSE(MenuRunScript::load((dir / "none.menu").string(), s, err));
    EXPECT_EQ(err, "cannot read " + (dir / "none.menu").string());
    // The checks since the folder was made are all EXPECTs, so a failed one still reaches this
    // removal.
    std::filesystem::remove_all(dir);
}
