#pragma once
// Text from the command line or a script, made safe to show in a message: control bytes and bytes
// that are not UTF-8 are written as \xNN, so a stray escape cannot garble the player's terminal.
#include <string>
#include <string_view>

namespace velmora::app {

std::string printable(std::string_view text);

} // namespace velmora::app
