#include "app/drive/Options.h"

#include <charconv>

namespace velmora::app {
namespace {
template <class T> bool toNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}
} // namespace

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
           "  --max-seconds S         stop the drive after S seconds of game time\n"
           "  --report FILE.json      write the drive's result\n"
           "  --trace FILE.csv        write one row of drive values per frame\n"
           "  --seed N                seed the random numbers\n"
           "\n"
           "Running:\n"
           "  --headless              no window: fixed 1/30 s frames, no sound\n"
           "  --mute                  no sound\n"
           "  --fullscreen            start in full screen (F11 toggles)\n"
           "  --size WxH              window size (default 1280x720)\n"
           "  --scene NAME            run a scene (e.g. RenderTest, MainMenu) instead of a drive\n"
           "  --frames N              stop after N frames\n"
           "  --screenshot FILE.png   save the last frame as a PNG and stop (offscreen without a window)\n"
           "  --data-dir DIR          keep preferences and downloads in DIR\n"
           "  --version, --help\n";
}

bool Options::parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    auto need = [&](size_t& i, std::string& value) {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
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
        } else if (a == "--career") {
            if (!need(i, v) || !DriveSetup::parseCareer(v, o.run.setup, error)) return false;
            o.drive = true;
        } else if (a == "--quick") {
            if (!need(i, v) || !DriveSetup::parseQuick(v, o.run.setup, error)) return false;
            o.drive = true;
        } else if (a == "--input-script") {
            if (!need(i, o.run.inputScript)) return false;
            o.drive = true;
        } else if (a == "--max-seconds") {
            if (!need(i, v) || !toNumber(v, o.run.maxSeconds) || o.run.maxSeconds <= 0) {
                error = "--max-seconds needs a positive number of seconds";
                return false;
            }
        } else if (a == "--report") {
            if (!need(i, o.run.reportPath)) return false;
        } else if (a == "--trace") {
            if (!need(i, o.run.tracePath)) return false;
        } else if (a == "--seed") {
            if (!need(i, v) || !toNumber(v, o.seed)) {
                error = "--seed needs a whole number";
                return false;
            }
            o.hasSeed = true;
        } else if (a == "--scene") {
            if (!need(i, o.scene)) return false;
        } else if (a == "--frames") {
            if (!need(i, v) || !toNumber(v, o.frames) || o.frames <= 0) {
                error = "--frames needs a positive whole number";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return false;
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            auto x = v.find('x');
            if (x == std::string::npos || !toNumber(v.substr(0, x), o.width) ||
                !toNumber(v.substr(x + 1), o.height) || o.width < 320 || o.height < 240) {
                error = "--size needs WIDTHxHEIGHT, at least 320x240";
                return false;
            }
        } else {
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    if (o.drive && o.run.setup.gameType == 0) {
        // --autopilot or a script alone: the career's longest tier-1 drive.
        DriveSetup::parseCareer("1:14", o.run.setup, error);
    }
    return true;
}

} // namespace velmora::app
