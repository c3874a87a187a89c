// The application's error box: a message box with the error icon and an OK button, titled with the
// application title, showing an error's message by the rules of forms/error_message.
#pragma once
#include <windows.h>

#include <string_view>

namespace jov::forms {

void showErrorBox(HWND owner, std::u16string_view message);

// Shows the exception being handled; call it only inside a catch block.
void showCurrentException(HWND owner) noexcept;

}  // namespace jov::forms
