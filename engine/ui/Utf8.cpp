/*
 * Converts between UTF-8 bytes and code points, and shortens UTF-8 strings without splitting a
 * character. Reading goes through next, which answers malformed input with kReplacement and moves
 * on a single byte, so decode, length and truncate count alike and always reach the end.
 */
#include "engine/ui/Utf8.h"

namespace velmora::utf8 {

// The caller must ensure i < s.size(), as the first byte is read unchecked.
char32_t next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0F, leaving 2; the
    // next two bytes extend it to 20AC.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        out.push_back(next(s, i));
    return out;
}

void append(std::string& out, char32_t cp) {
    // Replaced here because next would reject their encoded form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s)
        append(out, c);
    return out;
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n)
        next(s, i);
    return n;
}

void popBack(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Backs up to the lead byte, but erases four bytes at most, the longest valid form.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4)
        --i;
    s.erase(i);
}

// A malformed byte counts as one code point. A string already short enough stays unchanged, since
// i then equals its size.
void truncate(std::string& s, size_t maxCodePoints) {
    size_t i = 0, n = 0;
    while (i < s.size() && n < maxCodePoints) {
        next(s, i);
        ++n;
    }
    s.erase(i);
}

} // namespace velmora::utf8
