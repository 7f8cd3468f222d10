#pragma once
// UTF-8 text as code points. Broken bytes decode to U+FFFD one byte at a time, so bad text
// shows a replacement mark instead of stopping the drawing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `i`; `i` moves past it.
char32_t next(std::string_view s, size_t& i);
std::u32string decode(std::string_view s);
void append(std::string& out, char32_t cp);
std::string encode(std::u32string_view s);
size_t length(std::string_view s); // code points
// Removes the last code point.
void popBack(std::string& s);
// Keeps at most `maxCodePoints` code points.
void truncate(std::string& s, size_t maxCodePoints);

} // namespace velmora::utf8
