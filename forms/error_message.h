// The text and title of the application's error box, shown when an error escapes an event
// handler. The Win32 error box passes the error's message through errorBoxText and the
// executable's full path (as GetModuleFileNameW reports it) through applicationTitle, then shows
// both in a message box with the error icon and an OK button.
#pragma once
#include <string>
#include <string_view>

namespace jov::forms {

// The message with "." appended, unless it already ends in "." or a character that sorts before
// it (blanks, "!", "-", line ends ...). An empty message stays empty: a lone "." says nothing.
std::u16string errorBoxText(std::u16string_view message);

// The application title: the executable's file name (after the last '\' or ':') up to its first
// full stop, its first character unchanged and the others in lower case: "C:\JOV10S.exe" gives
// "Jov10s".
std::u16string applicationTitle(std::u16string_view executablePath);

}  // namespace jov::forms
