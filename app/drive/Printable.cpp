/*
 * Copies printable ASCII and the multi-byte characters that utf8Length accepts, and writes other
 * bytes as four-character escapes, one byte at a time.
 */
#include "app/drive/Printable.h"

#include <cstdio>

namespace velmora::app {
namespace {

void escape(unsigned char b, std::string& out) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02x", b);
    out += buf;
}

// Length of the well-formed UTF-8 sequence of a printable character at `s[i]`, else 0.
size_t utf8Length(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The mask drops the lead byte's length bits, then each following byte adds six more: e2 82 ac
    // gives 2, 82 and then 20ac in hex.
    unsigned cp = b & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3f);
    }
    // Two-byte forms need no test here: the lowest lead taken for them, 0xc2, already gives 0x80.
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    bool c1Control = cp >= 0x80 && cp < 0xa0;
    if (overlong || surrogate || c1Control || cp > 0x10ffff) return 0;
    return n;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += text[i++];
        } else if (size_t n = b >= 0x80 ? utf8Length(text, i) : 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            escape(b, out);
            // Steps a single byte, so the rest of a broken sequence is judged afresh: e2 82 41
            // becomes \xe2\x82A.
            ++i;
        }
    }
    return out;
}

} // namespace velmora::app
