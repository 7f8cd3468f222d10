/*
 * Reports failed checks: an assertion logs its text with the source position and aborts, while a
 * guard only logs and leaves the return to the macro.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace velmora::detail {

void assertFailed(const char* expr, const std::string& message, const char* file, int line) {
    std::string text = std::string("assertion failed: ") + expr + " (" + message + ") at " + file + ":" +
                       std::to_string(line);
    Log::error(text);
    // abort() need not flush stdio buffers, so pending output is written first.
    std::fflush(nullptr);
    std::abort();
}

void guardFailed(const char* expr, const std::string& message, const char* function) {
    Log::error(std::string(function) + ": " + message + " (" + expr + ")");
}

} // namespace velmora::detail
