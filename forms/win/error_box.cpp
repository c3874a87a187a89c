#include "forms/win/error_box.h"

#include <exception>
#include <string>

#include "common/user_error.h"
#include "forms/error_message.h"
#include "common/win/wide_string.h"

namespace jov::forms {
namespace {

std::u16string executablePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return win::toUtf16(std::wstring_view(path, length));
}

}  // namespace

void showErrorBox(HWND owner, std::u16string_view message) {
    const std::wstring text = win::toWide(errorBoxText(message));
    const std::wstring title = win::toWide(applicationTitle(executablePath()));
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONERROR | MB_OK);
}

void showCurrentException(HWND owner) noexcept {
    try {
        showErrorBox(owner, currentErrorMessage(u"Unknown error"));
    } catch (...) {
        // Not even the box could be shown (out of memory): there is nobody left to tell.
    }
}

}  // namespace jov::forms
