// UTF-8 and UTF-16, the program's one conversion between them: the layout resource and exception
// messages are UTF-8, the core's text and the Win32 API are UTF-16.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace jov {

// Decodes one well-formed UTF-8 sequence at text[pos] into cp and returns its length; returns 0
// when the bytes there are not well-formed: a stray or missing continuation byte, a sequence cut
// by the end, an overlong form, a surrogate or a value above U+10FFFF.
size_t decodeUtf8(std::string_view text, size_t pos, char32_t& cp);

// Appends a code point as one UTF-16 unit, or as a surrogate pair above U+FFFF.
inline void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

// Each ill-formed part (as much of a sequence as was right, or one byte) becomes one U+FFFD, as
// Windows' own conversion does it.
std::u16string utf8ToUtf16(std::string_view utf8);

// A lone surrogate keeps its value in the three-byte form (generalised UTF-8), so that a name the
// file system allows still names the same file.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace jov
