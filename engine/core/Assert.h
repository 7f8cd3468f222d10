#pragma once
// Two of the three kinds of error (the third, a player-facing failure, is a result with a
// message and needs no macro):
//
//   VELMORA_ASSERT(cond, "message")  a programmer's error: debug and test builds log the file,
//                                    line and message and abort; release builds drop the check.
//   VELMORA_GUARD(cond, "message")   bad input at an engine or API edge (a file, a stored value,
//                                    a caller's argument): logs an error and returns from the
//   VELMORA_GUARD(cond, "message", value)   function (with `value` when it returns one).
//
// Input from outside the program is clamped or refused and logged, never asserted.
#include <string>

namespace velmora::detail {
[[noreturn]] void assertFailed(const char* expr, const std::string& message, const char* file, int line);
void guardFailed(const char* expr, const std::string& message, const char* function);
} // namespace velmora::detail

#ifndef NDEBUG
#define VELMORA_ASSERT(cond, message)                                                                        \
    ((cond) ? static_cast<void>(0) : ::velmora::detail::assertFailed(#cond, (message), __FILE__, __LINE__))
#else
#define VELMORA_ASSERT(cond, message) static_cast<void>(0)
#endif

#define VELMORA_GUARD(cond, message, ...)                                                                    \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::velmora::detail::guardFailed(#cond, (message), __func__);                                      \
            return __VA_ARGS__;                                                                              \
        }                                                                                                    \
    } while (0)
