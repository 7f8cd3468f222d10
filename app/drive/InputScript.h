#pragma once
// Timed player input read from a text file, one action per line:
//   SECONDS ACTION [ARG]
// with the actions `throttle PERCENT`, `brake PERCENT` (a real drag of that lever from where it
// stands), `key NAME`, `press WIDGET`, `pointer down X Y`, `pointer move X Y`, `pointer up`.
// `#` starts a comment; blank lines are skipped. Seconds are game seconds from the drive's start.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace velmora::app {

struct ScriptAction {
    enum Kind { Throttle, Brake, Key, Press, PointerDown, PointerMove, PointerUp };
    double at = 0;
    Kind kind = Key;
    float percent = 0;
    KeyCode key = KeyCode::None;
    std::string widget;
    Vector2 position{0};
    int line = 0;
};

struct InputScript {
    std::vector<ScriptAction> actions; // in file order, which must be time order

    // Parses the text; on failure returns false with "line N: what is wrong" in `error`.
    static bool parse(const std::string& text, InputScript& out, std::string& error);
    static bool load(const std::string& path, InputScript& out, std::string& error);

    // Shared with the menu script, which has these actions too:
    // one action from a line's words (w[0] the time, w[1] the action); false with what is wrong.
    static bool parseAction(const std::vector<std::string>& w, ScriptAction& out, std::string& error);
    // A line's words, its '#' comment cut off.
    static std::vector<std::string> words(std::string line);
    // A finite number written whole ("2", "0.5"); false for anything else.
    static bool toNumber(const std::string& s, double& out);
    // The whole file; false with the reason.
    static bool readFile(const std::string& path, std::string& text, std::string& error);
};

} // namespace velmora::app
