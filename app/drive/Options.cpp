/*
 * Turns the command line into an Options value, or into one message about the first thing wrong
 * with it. A single pass over the arguments stores each value and notes the names of the options
 * that later rules ask about. Rules between options run after that pass, so the order on the
 * command line does not matter to them. A drive asked for without saying which one gets its
 * default last, once the combinations have been accepted.
 */
#include "app/drive/Options.h"

#include "app/drive/Printable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace velmora::app {
namespace {
// Accepts the text only if the whole of it is one number: `12x` stops before the end and fails,
// and so do a leading space or plus sign. A value too large for T fails through `ec` instead of
// wrapping. from_chars also reads `inf` and `nan` for floating types, which the isfinite test
// turns away. After a failure `out` may already hold the leading part (12 for `12x`), so callers
// must not go on to use it.
template <class T> bool toNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    if (ec != std::errc() || p != end || s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// Starts with a space so that it can be appended straight to a message.
std::string got(const std::string& value) {
    return " (got '" + printable(value) + "')";
}

// Options that only make sense with a drive; --scene runs something else.
constexpr const char* kDriveOptions[] = {"--career",  "--quick", "--autopilot",   "--input-script",
                                         "--report",  "--trace", "--max-seconds", "--camera",
                                         "--weather", "--time"};
// A menu script chooses its drives and drivers itself, and a trace is one drive's.
constexpr const char* kNotWithMenuScript[] = {"--career",      "--quick",   "--autopilot", "--input-script",
                                              "--max-seconds", "--trace",   "--scene",     "--frames",
                                              "--camera",      "--weather", "--time"};
} // namespace

// One string literal, so the pointer stays valid for the whole run and nobody frees it. The ranges
// and defaults quoted in it are typed by hand: a changed limit in parse or default in Options has
// to be changed here too.
const char* Options::usage() {
    return "usage: velmora [options]\n"
           "\n"
           "Drives:\n"
           "  --career T:S            career tier 1-3, scenario 1-15\n"
           "  --quick route=R,train=N,cars=C,from=A,to=B,weather=W,time=T[,roam]\n"
           "                          a quick-mode drive (stations 1-6 along the route's first\n"
           "                          direction; from > to drives the other way)\n"
           "  --autopilot             the built-in driver plays the drive (alone: career 1:14)\n"
           "  --input-script FILE     replay timed input: lines 'SECONDS ACTION [ARG]' with\n"
           "                          throttle PERCENT, brake PERCENT, key NAME, press WIDGET,\n"
           "                          pointer down X Y, pointer move X Y, pointer up\n"
           "  --max-seconds S         stop the drive after S seconds of game time (at most 1000000)\n"
           "  --report FILE.json      write the drive's result (with --menu-script or the menu:\n"
           "                          every drive's result and the career progress)\n"
           "  --trace FILE.csv        write one row of drive values per frame\n"
           "  --seed N                seed the random numbers (0 to 4294967295)\n"
           "  --camera N              start in view N: 1 cab, 2 close chase, 3 chase, 4 rear\n"
           "                          chase, 5 signal, 6 overhead, 7 orbit, 8 station\n"
           "  --weather W             force the weather: 1 clear, 2 overcast, 3 fog, 4 rain,\n"
           "                          5 thunderstorm (over the scenario's or the quick choice)\n"
           "  --time T                force the time of day: 1 09:00, 2 12:00, 3 15:00, 4 18:00,\n"
           "                          5 21:00\n"
           "\n"
           "Menu:\n"
           "  (no drive and a display) the menu opens; every drive returns to it\n"
           "  --menu-script FILE      play the menu and the drives it launches: lines\n"
           "                          'SECONDS ACTION [ARG]' (seconds after the previous line is\n"
           "                          done) with the --input-script actions and wait-screen N,\n"
           "                          autopilot on|off, swipe left|right (see docs/CONTROLS.md)\n"
           "\n"
           "Running:\n"
           "  --headless              no window: fixed 1/30 s frames, no sound\n"
           "  --mute                  no sound\n"
           "  --fullscreen            start in full screen (F11 toggles)\n"
           "  --size WxH              window size (default 1280x720, 320x240 to 100000x100000)\n"
           "  --scene NAME            run a scene (e.g. RenderTest, MainMenu) instead of a drive\n"
           "  --frames N              stop after N frames\n"
           "  --screenshot FILE.png   save a frame as a PNG and stop: the drive's first frame, or\n"
           "                          the last one with --frames, --max-seconds, --autopilot or\n"
           "                          --input-script (offscreen without a window)\n"
           "  --data-dir DIR          keep preferences and downloads in DIR\n"
           "  --version, --help\n"
           "\n"
           "Exit status: 0 done, 1 error, 2 bad command line, 128+N ended by signal N.\n";
}

// Fields not named on the command line keep what `o` held on entry, so pass a fresh Options to get
// the defaults. On failure `o` may be partly filled. --help and --version only set a flag, and a
// later bad argument still makes the parse fail.
bool Options::parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    // Names that came through `need`, plus --autopilot. Plain flags such as --mute are not
    // entered, so they may be repeated, and a rule that looks here for one of them would not find
    // it.
    std::set<std::string> given;
    auto fail = [&](const std::string& message) {
        error = message;
        return false;
    };
    // The value after option `args[i]`: present, not empty, not the next option, and the option
    // not given before.
    auto need = [&](size_t& i, std::string& value) {
        const std::string& name = args[i];
        // The name is entered before its value is checked, and a second insert of the same name
        // reports the repeat.
        if (!given.insert(name).second) return fail(name + " is given twice");
        if (i + 1 >= args.size()) return fail(name + " needs a value");
        const std::string& v = args[i + 1];
        if (v.empty()) return fail(name + " needs a value, not an empty one");
        // Only a value starting with two dashes and longer than them counts as the next option.
        // `--seed -5` therefore gets past here and is refused by the number check, whose message
        // is more to the point.
        if (v.size() > 2 && v.compare(0, 2, "--") == 0)
            return fail(name + " needs a value before the next option " + printable(v));
        value = v;
        // Steps onto the value, and the loop's own ++i then moves past it. With `--seed 7 --mute`,
        // i goes from 0 to 1 here and to 2 in the loop.
        ++i;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element, so `a` still names the option after `need` has moved
        // i to the value.
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--mute")
            o.mute = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--autopilot") {
            o.run.autopilot = true;
            o.drive = true;
            // Takes no value and so does not pass through `need`; it is entered by hand for the
            // --scene and --menu-script rules below.
            given.insert(a);
        } else if (a == "--career" || a == "--quick") {
            const char* other = a == "--career" ? "--quick" : "--career";
            // Both options fill the same setup. Whichever comes second finds the other already
            // entered, so either order is caught.
            if (given.count(other)) return fail("--career and --quick each choose a drive: give one");
            if (!need(i, v)) return false;
            bool ok = a == "--career" ? DriveSetup::parseCareer(v, o.run.setup, error)
                                      : DriveSetup::parseQuick(v, o.run.setup, error);
            // The setup parsers write their own message into `error`, so it is passed on
            // unchanged.
            if (!ok) return false;
            o.drive = true;
        } else if (a == "--input-script") {
            if (!need(i, o.run.inputScript)) return false;
            o.drive = true;
        } else if (a == "--max-seconds") {
            if (!need(i, v)) return false;
            // The conversion is tested first, so the range tests see only a finite number. 0.5 and
            // 1000000 pass, 0 does not.
            if (!toNumber(v, o.run.maxSeconds) || o.run.maxSeconds <= 0 || o.run.maxSeconds > 1e6)
                return fail("--max-seconds needs a number of seconds above 0 and at most 1000000" + got(v));
        } else if (a == "--camera") {
            if (!need(i, v)) return false;
            if (!DriveSetup::parseCamera(v, o.run.setup.camera, error)) return false;
        } else if (a == "--weather" || a == "--time") {
            if (!need(i, v)) return false;
            int& forced = a == "--weather" ? o.run.setup.forcedWeather : o.run.setup.forcedTime;
            if (!DriveSetup::parseWeatherOrTime(a, v, forced, error)) return false;
        } else if (a == "--menu-script") {
            if (!need(i, o.menuScript)) return false;
        } else if (a == "--report") {
            if (!need(i, o.run.reportPath)) return false;
        } else if (a == "--trace") {
            if (!need(i, o.run.tracePath)) return false;
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            // The seed's 32-bit unsigned type does the range check: 4294967296 is out of range and
            // -1 is not a number for it.
            if (!toNumber(v, o.seed))
                return fail("--seed needs a whole number from 0 to 4294967295" + got(v));
            // Tells a given seed of 0 from no seed at all.
            o.hasSeed = true;
        } else if (a == "--scene") {
            if (!need(i, o.scene)) return false;
        } else if (a == "--frames") {
            if (!need(i, v)) return false;
            if (!toNumber(v, o.frames) || o.frames <= 0)
                return fail("--frames needs a whole number above 0" + got(v));
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return false;
        } else if (a == "--render-pictures") {
            if (!need(i, o.renderPictures)) return false;
        } else if (a == "--pictures") {
            if (!need(i, v)) return false;
            // Splits at commas and drops empty pieces. `train3,,route1` gives train3 (0 to 6),
            // nothing at 7, then route1 (8 to 14). The min turns "no further comma" into the end
            // of the text, and from then becomes 15, which ends the loop.
            for (size_t from = 0; from <= v.size();) {
                size_t comma = std::min(v.find(',', from), v.size());
                if (comma > from) o.pictures.push_back(v.substr(from, comma - from));
                from = comma + 1;
            }
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            auto x = v.find('x');
            // The missing `x` must be tested first, because x + 1 would wrap round to 0.
            // `1280x720` splits at 4, while `1280x720x2` fails because its height part is not
            // wholly a number.
            if (x == std::string::npos || !toNumber(v.substr(0, x), o.width) ||
                !toNumber(v.substr(x + 1), o.height) || o.width < 320 || o.height < 240 || o.width > 100000 ||
                o.height > 100000)
                return fail("--size needs WIDTHxHEIGHT in pixels, from 320x240 to 100000x100000" + got(v));
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0 && a.find('=') != std::string::npos) {
            // For `--seed=7` the message suggests `--seed 7`. A value such as `route=1` after
            // --quick does not arrive here, since `need` has already stepped over it.
            std::string name = a.substr(0, a.find('='));
            return fail("unknown option " + printable(a) + " (write the value after a space: " +
                        printable(name) + " " + printable(a.substr(name.size() + 1)) + ")");
        } else if (a.empty() || a[0] != '-') {
            // The empty test comes first, so a[0] is read only when there is a first character.
            return fail("unexpected argument '" + printable(a) + "' (options start with --; see --help)");
        } else {
            return fail("unknown option " + printable(a) + " (see --help)");
        }
    }
    // These rules look the names up in `given`, so an entry in either table works only for an
    // option that is entered there, spelled the same way.
    if (!o.scene.empty())
        for (const char* d : kDriveOptions)
            if (given.count(d))
                return fail(std::string("--scene runs a scene, not a drive: ") + d + " cannot go with it");
    // Also settles --scene together with --menu-script, because --scene is in this table. --report
    // is left out of it, as a menu run writes a report too.
    if (!o.menuScript.empty())
        for (const char* d : kNotWithMenuScript)
            if (given.count(d))
                return fail(std::string("--menu-script chooses the drives and their driver itself: ") + d +
                            " cannot go with it");
    if (!o.pictures.empty() && o.renderPictures.empty())
        return fail("--pictures goes with --render-pictures");
    // Without the empty test, a command line with neither option would fail, as two empty paths
    // are equal.
    if (!o.run.reportPath.empty() && o.run.reportPath == o.run.tracePath)
        return fail("--report and --trace name the same file " + printable(o.run.reportPath));
    if (!o.screenshot.empty() && (o.screenshot == o.run.reportPath || o.screenshot == o.run.tracePath))
        return fail("--screenshot names the same file as --report or --trace: " + printable(o.screenshot));
    // --camera fills in part of the setup but does not ask for a drive itself, so another option
    // must have set `drive`. Testing here lets --camera come before that option.
    if (given.count("--camera") && !o.drive)
        return fail("--camera goes with a drive (--career, --quick, --autopilot or --input-script)");
    for (const char* d : {"--weather", "--time"})
        if (given.count(d) && !o.drive)
            return fail(std::string(d) +
                        " goes with a drive (--career, --quick, --autopilot or --input-script)");
    // --autopilot and --input-script set `drive` without choosing one, and a gameType still at 0
    // is taken to mean that no choice was made.
    if (o.drive && o.run.setup.gameType == 0) {
        // --autopilot or a script alone: the career's longest tier-1 drive.
        DriveSetup::parseCareer("1:14", o.run.setup, error);
    }
    return true;
}

} // namespace velmora::app
