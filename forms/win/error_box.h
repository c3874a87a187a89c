// The application's error box: a message box with the error icon and an OK button, titled with the
// application title, showing an error's message by the rules of forms/error_message.
#pragma once
#include <windows.h>

#include <string_view>

#include "forms/guarded_call.h"

namespace jov::forms {

void showErrorBox(HWND owner, std::u16string_view message);

// Shows the exception being handled; call it only inside a catch block.
void showCurrentException(HWND owner) noexcept;

// A window procedure's handling of one message, `handle()`, with what escapes it shown in the error
// box over the window's top-level window; the message then gets the default handling (a failed paint
// still validates the window, so it does not come back at once).
template <class Handle>
LRESULT handleMessageGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handle&& handle) noexcept {
    return guardedCall(
        handle, [window] { showCurrentException(GetAncestor(window, GA_ROOT)); },
        [&] { return DefWindowProcW(window, message, wParam, lParam); });
}

}  // namespace jov::forms
