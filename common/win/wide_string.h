// Conversions between the core's strings (UTF-8 std::string, UTF-16 std::u16string) and the
// wide strings of the Win32 API, where wchar_t is a UTF-16 unit.
#pragma once
#include <string>
#include <string_view>

namespace jov::win {

std::wstring widen(std::string_view utf8);
std::wstring toWide(std::u16string_view utf16);
std::u16string toUtf16(std::wstring_view wide);

}  // namespace jov::win
