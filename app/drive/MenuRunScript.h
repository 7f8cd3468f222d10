#pragma once
// A scripted run through the menu (--menu-script), one line per step:
//   SECONDS ACTION [ARG]
// SECONDS is game time waited after the previous line was done (the first line: after the menu
// first takes input), so a line that follows a wait needs no guess of how long the wait took.
// The actions are those of the input script (throttle, brake, key, press, pointer) and:
//   wait-screen N      until the menu shows screen N (0-9) and takes input
//   autopilot on|off   whether the drives launched from here on are driven by the autopilot
//   swipe left|right   a finger drawn across the screen (left: the next tier or train page)
// `#` starts a comment; blank lines are skipped.
#include "app/drive/InputScript.h"

#include <string>
#include <vector>

namespace velmora::app {

struct MenuStep {
    enum Kind { Input, WaitScreen, Autopilot, Swipe };
    Kind kind = Input;
    double delay = 0;   // game seconds after the previous line was done
    ScriptAction input; // Input: the input-script action (its `at` unused)
    int screen = 0;     // WaitScreen
    bool on = false;    // Autopilot
    int direction = 0;  // Swipe: -1 left, +1 right
    int line = 0;
};

struct MenuRunScript {
    std::vector<MenuStep> steps;

    // Parses the text; on failure returns false with "line N: what is wrong" in `error`.
    static bool parse(const std::string& text, MenuRunScript& out, std::string& error);
    static bool load(const std::string& path, MenuRunScript& out, std::string& error);
};

} // namespace velmora::app
