// A window whose procedure throws while it handles a click, guarded as the launcher's window
// procedures are (forms/win/error_box.h). The end-to-end case "guarded_window" runs it as JOV10S.exe:
// each click must show the error box titled "Jov10s" and the program must go on afterwards.
#include <windows.h>

#include <new>
#include <stdexcept>

#include "forms/win/error_box.h"

namespace {

int clicks = 0;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return jov::forms::handleMessageGuarded(window, message, wParam, lParam, [&]() -> LRESULT {
        switch (message) {
        case WM_LBUTTONUP:
            if (++clicks % 2) throw std::bad_alloc();  // as when memory runs out
            throw std::runtime_error("The click failed");
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"JovThrowingWindow";
    RegisterClassExW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Jovarel Setup", WS_POPUP | WS_VISIBLE,
                                        200, 200, 743, 449, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
