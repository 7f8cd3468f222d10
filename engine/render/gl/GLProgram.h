#pragma once
// Building a GL program: shared by the 3-D renderer and the UI renderer.
#include <string>

namespace velmora::gl {

// Compiles the vertex and fragment sources, each preceded by `header` (a "#version" line and
// defines, or "" when the sources carry their own), and links them. Returns the program, or 0
// with "does not compile: <log>" / "does not link: <log>" in `error`.
unsigned linkProgram(const std::string& header, const char* vertex, const char* fragment, std::string& error);

} // namespace velmora::gl
