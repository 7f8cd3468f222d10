/*
 * Checks command-line parsing from both sides: argument lists that must be refused with a given
 * text in the message, and lists that must be accepted and leave given values in Options. Each
 * list is a table row, and a parameterized test passes it to Options::parse with a fresh Options
 * and error string. It then searches the error for the row's fragment, or runs the row's own check
 * on the result, so no row depends on another. The last test covers printable alone, which is also
 * used here to show a row's arguments in the test output.
 */
#include "app/drive/Options.h"
#include "app/drive/Printable.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace velmora::app;

namespace {

// Turns a row's arguments into one readable line for the test output. An empty argument becomes
// two quotes, so that it can be seen, and the others go through printable, so that an escape
// sequence in a row cannot act on the terminal: the row with \x1b[31m shows those characters as
// text.
std::string joined(const std::vector<std::string>& args) {
    // The good row named Nothing has no arguments and would otherwise print as a blank.
    if (args.empty()) return "(no arguments)";
    std::string s;
    // Even an empty argument adds two characters, so s is empty only before the first one and the
    // space goes strictly between arguments.
    for (const auto& a : args)
        s += (s.empty() ? "" : " ") + (a.empty() ? std::string("''") : printable(a));
    return s;
}

// A command line that has to be refused. The arguments start at the first option, with no program
// name in front.
struct BadLine {
    std::vector<std::string> args;
    // Searched for anywhere in the error, so a row can pin just the part it is about. One
    // --max-seconds row holds the full sentence with its limits, while the row for 0 holds only
    // the quoted value "(got '0')".
    const char* message; // a fragment of the error
};

// Has to sit in the namespace of BadLine for GoogleTest to find it. It shows the command line
// alone, as a failed check already prints the error.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << joined(c.args);
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// A command line that has to be accepted, with the checks for what it sets.
struct GoodLine {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    std::vector<std::string> args;
    // Each row looks only at the fields it is about. A failed EXPECT inside the function still
    // counts against the row's test, because GoogleTest records failures for whichever test is
    // running.
    std::function<void(const Options&)> check;
};

void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << joined(c.args);
}

class GoodCommandLine : public ::testing::TestWithParam<GoodLine> {};

} // namespace

// The rows with numbers lie just outside a limit: 1000000.5 seconds, a width of 319 or 100001,
// seed 4294967296, cameras 0 and 9. The good table holds the last accepted value on the other side
// of these, so a limit moved by one step fails in one of the two tables.
TEST_P(BadCommandLine, IsRefusedWithAClearMessage) {
    Options o;
    std::string err;
    // Does not stop the test, so a wrongly accepted line also reports what the error string held.
    EXPECT_FALSE(Options::parse(GetParam().args, o, err));
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

// One row per kind of mistake.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadLine{{"--max-seconds", "nan"},
                "--max-seconds needs a number of seconds above 0 and at most 1000000"},
        BadLine{{"--max-seconds", "inf"}, "--max-seconds needs a number of seconds above 0"},
        BadLine{{"--max-seconds", "-inf"}, "--max-seconds needs a number of seconds above 0"},
        BadLine{{"--max-seconds", "-3"}, "--max-seconds needs a number of seconds above 0"},
        BadLine{{"--max-seconds", "0"}, "(got '0')"},
        BadLine{{"--max-seconds", "1000000.5"}, "at most 1000000"},
        BadLine{{"--max-seconds", "1e400"}, "(got '1e400')"},
        BadLine{{"--max-seconds", "60s"}, "(got '60s')"},
        BadLine{{"--max-seconds", ""}, "--max-seconds needs a value, not an empty one"},
        BadLine{{"--career", "1:14:"}, "--career needs TIER:SCENARIO, for example 1:14 (got '1:14:')"},
        BadLine{{"--career", ":14"}, "--career needs TIER:SCENARIO"},
        BadLine{{"--career", "1:16"}, "--career: tier is 1 to 3 and scenario 1 to 15"},
        BadLine{{"--career", "\x1b[31m"}, "(got '\\x1b[31m')"},
        BadLine{{"--quick", ""}, "--quick needs a value, not an empty one"},
        BadLine{{"--quick", "route=1,route=2"}, "--quick: route is given twice"},
        BadLine{{"--quick", "roam,roam"}, "--quick: roam is given twice"},
        BadLine{{"--quick", "route=1,"}, "--quick: an empty entry (a comma too many)"},
        BadLine{{"--quick", "route=1,,to=3"}, "--quick: an empty entry"},
        BadLine{{"--quick", "roam=1"}, "--quick: roam takes no value"},
        BadLine{{"--quick", "from=6,to=6,roam"}, "--quick: from and to must be different stations"},
        BadLine{{"--quick", "route=4"}, "--quick: route is 1 to 3 (got 'route=4')"},
        BadLine{{"--quick", "route="}, "--quick: route needs a whole number"},
        BadLine{{"--quick", "cars=2x"}, "--quick: cars needs a whole number (got 'cars=2x')"},
        BadLine{{"--quick", "colour=red"}, "--quick: unknown entry 'colour=red'"},
        BadLine{{"--quick", "from=3,to=3"}, "--quick: from and to must be different stations"},
        BadLine{{"--size", "800x600x"}, "--size needs WIDTHxHEIGHT in pixels, from 320x240 to 100000x100000"},
        BadLine{{"--size", "319x240"}, "(got '319x240')"},
        BadLine{{"--size", "100001x600"}, "(got '100001x600')"},
        BadLine{{"--size", "800X600"}, "(got '800X600')"}, BadLine{{"--size", "x600"}, "(got 'x600')"},
        BadLine{{"--frames", "0"}, "--frames needs a whole number above 0 (got '0')"},
        BadLine{{"--frames", "12abc"}, "(got '12abc')"},
        BadLine{{"--frames", "99999999999999999999"}, "--frames needs a whole number above 0"},
        BadLine{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        BadLine{{"--seed", "4294967296"}, "(got '4294967296')"},
        BadLine{{"--report"}, "--report needs a value"},
        BadLine{{"--trace", ""}, "--trace needs a value, not an empty one"},
        BadLine{{"--report", "--headless"}, "--report needs a value before the next option --headless"},
        BadLine{{"--report", "a.json", "--report", "b.json"}, "--report is given twice"},
        BadLine{{"--seed", "1", "--seed", "1"}, "--seed is given twice"},
        BadLine{{"--career", "1:2", "--quick", "route=1"},
                "--career and --quick each choose a drive: give one"},
        BadLine{{"--scene", "RenderTest", "--autopilot"}, "--scene runs a scene, not a drive: --autopilot"},
        BadLine{{"--menu-script", "m.menu", "--autopilot"},
                "--menu-script chooses the drives and their driver itself: --autopilot cannot go with it"},
        BadLine{{"--trace", "t.csv", "--menu-script", "m.menu"},
                "--menu-script chooses the drives and their driver itself: --trace"},
        BadLine{{"--menu-script", "m.menu", "--career", "1:1"}, "--menu-script chooses the drives"},
        BadLine{{"--menu-script"}, "--menu-script needs a value"},
        BadLine{{"--report", "r.json", "--trace", "r.json"},
                "--report and --trace name the same file r.json"},
        BadLine{{"--screenshot", "t.csv", "--trace", "t.csv"}, "--screenshot names the same file"},
        BadLine{{"--report=r.json"},
                "unknown option --report=r.json (write the value after a space: --report "
                "r.json)"},
        BadLine{{"drive.txt"}, "unexpected argument 'drive.txt' (options start with --"},
        BadLine{{"--quick", "route=2", "--camera", "0"}, "--camera needs a view from 1 to 8"},
        BadLine{{"--quick", "route=2", "--camera", "9"}, "--camera needs a view from 1 to 8"},
        BadLine{{"--quick", "route=2", "--camera", "-1"}, "(got '-1')"},
        BadLine{{"--quick", "route=2", "--camera", "2.5"}, "(got '2.5')"},
        BadLine{{"--quick", "route=2", "--camera"}, "--camera needs a value"},
        BadLine{{"--camera", "1", "--camera", "2", "--autopilot"}, "--camera is given twice"},
        BadLine{{"--camera", "3"}, "--camera goes with a drive"},
        BadLine{{"--scene", "RenderTest", "--camera", "1"}, "--scene runs a scene, not a drive: --camera"},
        BadLine{{"--menu-script", "m.menu", "--camera", "1"}, "--menu-script chooses the drives"},
        BadLine{{"--quick", "route=2", "--weather", "0"}, "--weather needs 1 to 5"},
        BadLine{{"--quick", "route=2", "--weather", "6"}, "--weather needs 1 to 5 (1 clear"},
        BadLine{{"--quick", "route=2", "--weather", "rain"}, "(got 'rain')"},
        BadLine{{"--quick", "route=2", "--time", "0"}, "--time needs 1 to 5 (1 09:00"},
        BadLine{{"--quick", "route=2", "--time", "6"}, "--time needs 1 to 5"},
        BadLine{{"--quick", "route=2", "--time"}, "--time needs a value"},
        BadLine{{"--weather", "2", "--weather", "3", "--autopilot"}, "--weather is given twice"},
        BadLine{{"--weather", "3"}, "--weather goes with a drive"},
        BadLine{{"--time", "3"}, "--time goes with a drive"},
        BadLine{{"--scene", "RenderTest", "--time", "1"}, "--scene runs a scene, not a drive: --time"},
        BadLine{{"--menu-script", "m.menu", "--weather", "1"}, "--menu-script chooses the drives"},
        BadLine{{"--bogus"}, "unknown option --bogus (see --help)"},
        BadLine{{"--bogus\x07"}, "unknown option --bogus\\x07"}));

// The bad table's counterpart: parse has to succeed before the row's function looks at the fields.
TEST_P(GoodCommandLine, Parses) {
    Options o;
    std::string err;
    // Stops on failure, because the row's check would otherwise read options from a refused
    // command line and bury the real error under false ones.
    ASSERT_TRUE(Options::parse(GetParam().args, o, err)) << err;
    GetParam().check(o);
}

// Besides the limits, these rows cover what is filled in when an option is left out, and options
// given in either order. The function at the end names each test after its row instead of its
// index.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    ::testing::Values(
        GoodLine{"MenuScript",
                 {"--headless", "--menu-script", "m.menu", "--report", "r.json"},
                 [](const Options& o) {
                     // The report path is stored in the same run settings that a drive uses, yet
                     // giving it here must not turn the run into a drive.
                     EXPECT_FALSE(o.drive) << "the script chooses its drives";
                     EXPECT_EQ(o.menuScript, "m.menu");
                     EXPECT_EQ(o.run.reportPath, "r.json");
                 }},
        GoodLine{"Nothing",
                 {},
                 [](const Options& o) {
                     // An empty command line is valid: it chooses no drive and leaves the window
                     // at 1280 by 720.
                     EXPECT_FALSE(o.drive);
                     EXPECT_EQ(o.width, 1280);
                     EXPECT_EQ(o.height, 720);
                 }},
        GoodLine{"FlagsTwice",
                 {"--headless", "--mute", "--headless"},
                 [](const Options& o) {
                     // Options without a value may be repeated, unlike those with one: "--seed 1
                     // --seed 1" is refused even though both values agree.
                     EXPECT_TRUE(o.headless);
                     EXPECT_TRUE(o.mute);
                 }},
        GoodLine{"AutopilotAlone",
                 {"--autopilot"},
                 [](const Options& o) {
                     // With neither --career nor --quick, --autopilot chooses a drive by itself:
                     // game type 1, where --quick sets 2, and scenario 14.
                     EXPECT_TRUE(o.drive);
                     EXPECT_EQ(o.run.setup.gameType, 1);
                     EXPECT_EQ(o.run.setup.scenario, 14);
                 }},
        GoodLine{"QuickEveryEntry",
                 {"--quick", "route=2,train=12,cars=1,from=5,to=2,weather=4,time=5"},
                 [](const Options& o) {
                     // All seven entries that take a value must be accepted together, though only
                     // some are compared. The destination 2 lies below the start 5, which is
                     // allowed: the two only have to differ.
                     EXPECT_EQ(o.run.setup.gameType, 2);
                     EXPECT_EQ(o.run.setup.train, 12);
                     EXPECT_EQ(o.run.setup.to, 2);
                 }},
        GoodLine{"CameraFirstView",
                 {"--quick", "route=2", "--camera", "1", "--screenshot", "v.png"},
                 [](const Options& o) { EXPECT_EQ(o.run.setup.camera, 1); }},
        GoodLine{"CameraLastViewBeforeTheDrive",
                 {"--camera", "8", "--quick", "route=2"},
                 [](const Options& o) {
                     // The view comes before the option that chooses the drive. So the rule that
                     // --camera needs a drive can only be applied once all arguments are read, and
                     // --quick must not reset a view already stored.
                     EXPECT_EQ(o.run.setup.camera, 8);
                     EXPECT_EQ(o.run.setup.route, 2);
                 }},
        GoodLine{"CameraBeforeACareer",
                 {"--camera", "5", "--career", "2:3"},
                 [](const Options& o) {
                     // The same order with --career, whose 2:3 is tier 2, scenario 3.
                     EXPECT_EQ(o.run.setup.camera, 5);
                     EXPECT_EQ(o.run.setup.scenario, 3);
                 }},
        GoodLine{"CameraWithTheAutopilotAlone",
                 {"--camera", "7", "--autopilot"},
                 [](const Options& o) {
                     // The drive that --autopilot chooses by itself is enough for --camera, and
                     // the view does not change which scenario it picks.
                     EXPECT_EQ(o.run.setup.camera, 7);
                     EXPECT_EQ(o.run.setup.scenario, 14);
                 }},
        GoodLine{
            "NoCamera", {"--quick", "route=2"}, [](const Options& o) { EXPECT_EQ(o.run.setup.camera, 0); }},
        // Forced weather and time stay apart from the quick choice's own, whichever comes first.
        GoodLine{"WeatherOverQuick",
                 {"--weather", "5", "--quick", "route=1,weather=2,time=3", "--time", "1"},
                 [](const Options& o) {
                     // The two forced values stand on either side of --quick, and all four numbers
                     // differ (5, 1, 2, 3), so a value stored in the wrong field or overwritten by
                     // the later option shows up.
                     EXPECT_EQ(o.run.setup.forcedWeather, 5);
                     EXPECT_EQ(o.run.setup.forcedTime, 1);
                     EXPECT_EQ(o.run.setup.weather, 2);
                     EXPECT_EQ(o.run.setup.time, 3);
                 }},
        GoodLine{"TimeOverCareer",
                 {"--time", "5", "--career", "2:3"},
                 [](const Options& o) {
                     // Forcing one of the pair leaves the other at 0, which stands for not forced.
                     EXPECT_EQ(o.run.setup.forcedTime, 5);
                     EXPECT_EQ(o.run.setup.forcedWeather, 0);
                     EXPECT_EQ(o.run.setup.scenario, 3);
                 }},
        GoodLine{"WeatherWithAutopilot",
                 {"--weather", "1", "--autopilot"},
                 [](const Options& o) {
                     // A forced weather, like a camera view, is accepted with the drive that
                     // --autopilot chooses, and scenario 14 stays.
                     EXPECT_EQ(o.run.setup.forcedWeather, 1);
                     EXPECT_EQ(o.run.setup.scenario, 14);
                 }},
        GoodLine{"NoForcedWeather",
                 {"--quick", "route=2"},
                 [](const Options& o) {
                     // 0 can mean not forced because the options themselves accept only 1 to 5, so
                     // no command line can ask for it. The camera's 0 works the same way, with 1
                     // to 8.
                     EXPECT_EQ(o.run.setup.forcedWeather, 0);
                     EXPECT_EQ(o.run.setup.forcedTime, 0);
                 }},
        GoodLine{"QuickRoam",
                 {"--quick", "route=3,from=6,roam"},
                 [](const Options& o) {
                     // roam is a bare word among the entries and takes no value. The row gives a
                     // start but no destination, which then is 1; a start equal to the destination
                     // is refused with roam as well.
                     EXPECT_TRUE(o.run.setup.roam);
                     EXPECT_EQ(o.run.setup.to, 1);
                 }},
        GoodLine{"LongestCap",
                 {"--career", "3:15", "--max-seconds", "1000000"},
                 [](const Options& o) { EXPECT_DOUBLE_EQ(o.run.maxSeconds, 1e6); }},
        GoodLine{"ShortCap",
                 {"--max-seconds", "0.5"},
                 [](const Options& o) { EXPECT_DOUBLE_EQ(o.run.maxSeconds, 0.5); }},
        GoodLine{"SmallestWindow",
                 {"--size", "320x240"},
                 [](const Options& o) {
                     // The lower limits are themselves accepted, in both directions; one pixel
                     // narrower, 319x240, is refused.
                     EXPECT_EQ(o.width, 320);
                     EXPECT_EQ(o.height, 240);
                 }},
        GoodLine{"LargestWindow",
                 {"--size", "100000x100000"},
                 [](const Options& o) { EXPECT_EQ(o.width, 100000); }},
        GoodLine{"LargestSeed",
                 {"--seed", "4294967295"},
                 [](const Options& o) {
                     // A separate flag is needed because 0 is a seed one may ask for, so the
                     // number alone cannot tell whether one was given.
                     EXPECT_TRUE(o.hasSeed);
                     // The largest value of 32 unsigned bits, 2 to the power 32 minus 1. One more
                     // must be refused, not wrapped round to 0.
                     EXPECT_EQ(o.seed, 4294967295u);
                 }},
        GoodLine{"SceneShot",
                 {"--scene", "RenderTest", "--frames", "1", "--screenshot", "s.png"},
                 [](const Options& o) {
                     // A frame count and a screenshot go with a scene, while the options of a
                     // drive, such as --autopilot and --camera, are refused beside it.
                     EXPECT_EQ(o.scene, "RenderTest");
                     EXPECT_EQ(o.frames, 1);
                     EXPECT_FALSE(o.drive);
                 }},
        GoodLine{"Files",
                 {"--report", "r.json", "--trace", "t.csv", "--input-script", "d.txt", "--data-dir", "-d"},
                 [](const Options& o) {
                     EXPECT_EQ(o.run.reportPath, "r.json");
                     EXPECT_EQ(o.run.tracePath, "t.csv");
                     EXPECT_EQ(o.run.inputScript, "d.txt");
                     // A value may start with one dash. Only two dashes mark the next option, as
                     // in "--report --headless", which is refused for its absent value.
                     EXPECT_EQ(o.dataDir, "-d");
                     // The row uses neither --career, --quick nor --autopilot, and still a drive
                     // is set up.
                     EXPECT_TRUE(o.drive);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs of input and expected text. Each byte that cannot be shown becomes a backslash, an x and
// two lowercase hex digits of its own, so nothing is lost, and well-formed characters beyond ASCII
// pass through unchanged.
TEST(PrintableTest, EscapesControlAndBrokenBytesAndKeepsText) {
    // Valid lead and continuation bytes are not enough. C0 AF would give 2F, a slash, which needs
    // just one byte, and ED A0 80 would give D800, which is reserved for surrogates. C2 85 is well
    // formed but encodes the control 85, so both its bytes are escaped. In "cut \xc3" only the
    // unfinished last byte is.
    const std::pair<const char*, const char*> cases[] = {
        {"route=1", "route=1"},
        {"\x1b[31m", "\\x1b[31m"},
        {"tab\there", "tab\\x09here"},
        {"\x7f", "\\x7f"},
        {"gare \xc3\xa9t\xc3\xa9", "gare \xc3\xa9t\xc3\xa9"}, // accented letters stay
        {"\xe2\x82\xac", "\xe2\x82\xac"},                     // a three-byte sign
        {"\xf0\x9f\x9a\x86", "\xf0\x9f\x9a\x86"},             // a four-byte sign
        {"\xff", "\\xff"},
        {"cut \xc3", "cut \\xc3"},
        {"\xc2\x85", "\\xc2\\x85"},          // a C1 control
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a lone surrogate
    };
    // The inputs are plain C strings that end at their first zero byte, so a zero inside a text
    // cannot be a row here.
    for (auto [in, want] : cases)
        EXPECT_EQ(printable(in), want) << want;
    // The length 3 is needed to build the string: without it the constructor would stop at the
    // zero and pass only "a". The zero has to come out as \x00 with the b after it kept.
    EXPECT_EQ(printable(std::string("a\0b", 3)), "a\\x00b");
}
