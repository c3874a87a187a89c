/*
 * Converts by pointer and length, so nulls inside a string are kept; UTF-8 goes through UTF-16
 * first.
 */
#include "common/win/wide_string.h"

#include <windows.h>

#include "common/utf8.h"

namespace jov::win {

// The pointer casts below depend on the two types having equal size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide strings are UTF-16");

std::wstring widen(std::string_view utf8) { return toWide(utf8ToUtf16(utf8)); }

std::wstring toWide(std::u16string_view utf16) {
    return std::wstring(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size());
}

std::u16string toUtf16(std::wstring_view wide) {
    return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
}

}  // namespace jov::win
