/*
 * Turns menu script text into a list of steps, stopping with a message at the first bad line. The
 * menu's own actions are checked here, and any other action word goes to the input script's
 * parser. A message gains its line number in parse and its path in load.
 */
#include "app/drive/MenuRunScript.h"

#include "app/drive/Printable.h"

#include <cmath>
#include <sstream>

namespace velmora::app {
namespace {

// A wait longer than a day of game time is a typing slip, not a plan.
constexpr double kLongestDelay = 86400;

} // namespace

// On failure the steps before the bad line stay in `out`, so the list counts only when this
// returns true. Text with no steps succeeds with an empty list.
bool MenuRunScript::parse(const std::string& text, MenuRunScript& out, std::string& error) {
    out.steps.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::vector<std::string> w = InputScript::words(raw);
        if (w.empty()) continue;
        if (w.size() < 2) return fail("expected SECONDS ACTION [ARG]");

        MenuStep s;
        s.line = lineNo;
        if (!InputScript::toNumber(w[0], s.delay) || s.delay < 0)
            return fail("'" + printable(w[0]) + "' is not a time in seconds");
        if (s.delay > kLongestDelay) return fail("'" + printable(w[0]) + "' seconds is more than a day");

        const std::string& act = w[1];
        // A missing argument becomes empty text. The menu actions also test the word count, so
        // `swipe left now` fails although its argument is right.
        const std::string arg = w.size() > 2 ? printable(w[2]) : "";
        if (act == "wait-screen") {
            if (w.size() != 3 || arg.size() != 1 || arg[0] < '0' || arg[0] > '9')
                return fail("wait-screen needs one screen number from 0 to 9");
            s.kind = MenuStep::WaitScreen;
            s.screen = arg[0] - '0';
        } else if (act == "autopilot") {
            if (w.size() != 3 || (arg != "on" && arg != "off")) return fail("autopilot needs on or off");
            s.kind = MenuStep::Autopilot;
            s.on = arg == "on";
        } else if (act == "swipe") {
            if (w.size() != 3 || (arg != "left" && arg != "right")) return fail("swipe needs left or right");
            s.kind = MenuStep::Swipe;
            s.direction = arg == "left" ? -1 : 1;
        } else {
            // parseAction is not given the line number, so it is added to the message and to the
            // action here.
            std::string what;
            if (!InputScript::parseAction(w, s.input, what)) return fail(what);
            s.kind = MenuStep::Input;
            s.input.line = lineNo;
        }
        out.steps.push_back(s);
    }
    return true;
}

bool MenuRunScript::load(const std::string& path, MenuRunScript& out, std::string& error) {
    std::string text;
    if (!InputScript::readFile(path, text, error)) return false;
    if (!parse(text, out, error)) {
        error = printable(path) + ": " + error;
        return false;
    }
    return true;
}

} // namespace velmora::app
