/*
 * Reads timed player input from text into a list of actions. Loading a file fetches its text and
 * parses it line by line: the line's time and order are checked first, then its action. Parsing
 * stops at the first bad line, and the message gains its place on the way out: the action parser
 * says what is wrong, the text parser adds the line number, the loader adds the path. After a
 * failure the list may still hold the lines before the bad one, so the result must be checked.
 */
#include "app/drive/InputScript.h"

#include "app/drive/Printable.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::app {
namespace {

// No screen is this wide; a larger position is a typing slip.
constexpr double kFarPixels = 100000;

} // namespace

// from_chars also reads "inf" and "nan", which the finite test refuses. Negative numbers pass;
// limits are up to the callers.
bool InputScript::toNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// `w` must hold at least two words, since w[1] is read unchecked. The time and line number of `a`
// are left to the caller.
bool InputScript::parseAction(const std::vector<std::string>& w, ScriptAction& a, std::string& error) {
    auto bad = [&](const std::string& what) {
        error = what;
        return false;
    };
    const std::string& act = w[1];
    // The time and the action take two words, so "5 throttle 80" has three and meets needArgs(1).
    auto needArgs = [&](size_t n) { return w.size() == n + 2; };
    auto extra = [&](size_t n) { return w.size() > n + 2; };
    if (act == "throttle" || act == "brake") {
        double pct = 0;
        if (extra(1)) return bad(act + " takes one percentage from 0 to 100");
        // The word count comes first because w[2] may not exist.
        if (!needArgs(1) || !toNumber(w[2], pct) || pct < 0 || pct > 100)
            return bad(act + " needs a percentage from 0 to 100");
        a.kind = act == "throttle" ? ScriptAction::Throttle : ScriptAction::Brake;
        a.percent = static_cast<float>(pct);
    } else if (act == "key") {
        if (extra(1)) return bad("key takes one key name");
        if (!needArgs(1)) return bad("key needs a key name");
        a.kind = ScriptAction::Key;
        a.key = keyFromName(w[2]);
        if (a.key == KeyCode::None) return bad("unknown key '" + printable(w[2]) + "'");
    } else if (act == "press") {
        if (extra(1)) return bad("press takes one widget name");
        if (!needArgs(1)) return bad("press needs a widget name");
        a.kind = ScriptAction::Press;
        a.widget = w[2];
    } else if (act == "pointer") {
        if (w.size() < 3) return bad("pointer needs down, move or up");
        const std::string what = printable(w[2]);
        if (what == "up") {
            if (w.size() != 3) return bad("pointer up takes no position");
            a.kind = ScriptAction::PointerUp;
        } else if (what == "down" || what == "move") {
            double x = 0, y = 0;
            if (w.size() != 5 || !toNumber(w[3], x) || !toNumber(w[4], y))
                return bad("pointer " + what + " needs X Y in pixels");
            // Exactly 100000 still passes, and so do negative positions down to -100000.
            if (std::abs(x) > kFarPixels || std::abs(y) > kFarPixels)
                return bad("pointer " + what + " at " + w[3] + " " + w[4] + " is far off any screen");
            a.kind = what == "down" ? ScriptAction::PointerDown : ScriptAction::PointerMove;
            a.position = {static_cast<float>(x), static_cast<float>(y)};
        } else {
            return bad("pointer needs down, move or up");
        }
    } else {
        return bad("unknown action '" + printable(act) + "'");
    }
    return true;
}

bool InputScript::parse(const std::string& text, InputScript& out, std::string& error) {
    out.actions.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    // Captures lineNo by reference, so the message names the line being read at the moment of
    // failure.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers match the file.
        ++lineNo;
        std::vector<std::string> w = words(raw);
        if (w.empty()) continue;
        if (w.size() < 2) return fail("expected SECONDS ACTION [ARG]");

        ScriptAction a;
        a.line = lineNo;
        if (!toNumber(w[0], a.at) || a.at < 0)
            return fail("'" + printable(w[0]) + "' is not a time in seconds");
        // Equal times are allowed, so a pointer down and up can share second 5, but 4 after 5 is
        // refused. This keeps the list in time order.
        if (a.at < last) return fail("times must not go backwards");
        last = a.at;

        if (std::string what; !parseAction(w, a, what)) return fail(what);
        out.actions.push_back(a);
    }
    return true;
}

// Taken by value so that it can be cut. A '#' cuts even inside a word: "press A#1" leaves "press"
// and "A". Splitting on whitespace also drops the carriage return of a CRLF line.
std::vector<std::string> InputScript::words(std::string line) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;)
        w.push_back(t);
    return w;
}

bool InputScript::readFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Opening a folder can succeed on some platforms, so it is tested separately. With `ec` the
    // test does not throw, and a missing path falls through to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + printable(path) + ": it is a folder";
        return false;
    }
    std::ifstream f(path);
    if (!f) {
        error = "cannot read " + printable(path);
        return false;
    }
    std::stringstream ss;
    // An empty file inserts nothing and sets the fail bit of `ss`, yet str() still gives an empty
    // text, so it counts as read.
    ss << f.rdbuf();
    text = ss.str();
    return true;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!readFile(path, text, error)) return false;
    if (!parse(text, out, error)) {
        error = printable(path) + ": " + error;
        return false;
    }
    return true;
}

} // namespace velmora::app
