/*
 * Converts between UTF-8 and UTF-16. Both decoders go through readUtf8, which checks and measures
 * one sequence: decodeUtf8 reports a bad one as 0, while utf8ToUtf16 replaces it and goes on after
 * it. The way back checks nothing and writes lone surrogates as they are.
 */
#include "common/utf8.h"

#include <cstdint>

namespace jov {
namespace {

// Reads one sequence at text[pos]. Returns whether it is well-formed; `length` is its length, or,
// when it is not, the length of its well-formed start (at least 1), which is skipped as one error.
bool readUtf8(std::string_view text, size_t pos, char32_t& cp, size_t& length) {
    const unsigned b0 = uint8_t(text[pos]);
    length = 1;
    if (b0 < 0x80) {
        cp = b0;
        return true;
    }
    size_t expected;
    // Only the second byte's range ever narrows; C0, C1 and F5 upwards are refused as first bytes.
    unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        expected = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        expected = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;  // overlong
        if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        expected = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;  // overlong
        if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return false;
    }
    for (; length < expected; ++length) {
        // length counts only the bytes accepted so far: E2 82 41 stops at 2, and the 41 is then
        // read as a letter of its own.
        if (pos + length >= text.size()) return false;
        const unsigned b = uint8_t(text[pos + length]);
        if (b < (length == 1 ? low : 0x80u) || b > (length == 1 ? high : 0xBFu)) return false;
        // E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return true;
}

}  // namespace

size_t decodeUtf8(std::string_view text, size_t pos, char32_t& cp) {
    size_t length = 0;
    return pos < text.size() && readUtf8(text, pos, cp, length) ? length : 0;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // length is at least 1 even after an error, so the loop always advances.
    for (size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        char32_t cp = 0;
        appendUtf16(out, readUtf8(utf8, pos, cp, length) ? cp : U'\uFFFD');
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // The low half is consumed here by ++i: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            out += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                    char(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

}  // namespace jov
