#include "forms/win/window_placement.h"

namespace jov::forms {
namespace {

// GetDpiForMonitor exists from Windows 8.1 on; looked up at run time so the program starts on
// older systems. Loaded from the system folder only, never from the medium beside the program.
bool monitorDpi(HWND window, UINT& dpi) {
    constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, kSearchSystem32);
    if (!shcore) return false;
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 0, dpiY = 0;
    const bool found = getDpiForMonitor &&
                       SUCCEEDED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY),
                                                  0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)) &&
                       dpiY > 0;
    FreeLibrary(shcore);
    if (found) dpi = dpiY;
    return found;
}

}  // namespace

int windowDpi(HWND window) {
    UINT dpi = 0;
    if (monitorDpi(window, dpi)) return static_cast<int>(dpi);
    const HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return screenDpi > 0 ? screenDpi : 96;
}

int startupShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : kShowNormal;
}

void placeInPrimaryWorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const RECT& work = monitor.rcWork;
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const Rect desktop{desktopLeft, desktopTop, desktopLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       desktopTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const Point position = centredPosition(Rect{work.left, work.top, work.right, work.bottom},
                                           Size{bounds.right - bounds.left, bounds.bottom - bounds.top}, desktop);
    SetWindowPos(window, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace jov::forms
