/*
 * Measures the window's resolution and works out its start-up position and show command. windowDpi
 * asks the window's monitor first and falls back to the screen's value; placement feeds the
 * primary monitor's work area, the window's current size and the virtual desktop to
 * centredPosition, then moves the window.
 */
#include "forms/win/window_placement.h"

#include "common/win/gdi.h"
#include "common/win/system_library.h"

namespace jov::forms {
namespace {

// GetDpiForMonitor exists from Windows 8.1 on; looked up at run time so the program starts on
// older systems.
bool monitorDpi(HWND window, UINT& dpi) {
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const auto getDpiForMonitor = win::systemFunction<GetDpiForMonitorFunction>("shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0, dpiY = 0;
    const bool found = getDpiForMonitor &&
                       SUCCEEDED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY),
                                                  0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)) &&
                       dpiY > 0;
    // dpi is written only on success, so the caller's value stays as it was otherwise.
    if (found) dpi = dpiY;
    return found;
}

}  // namespace

int windowDpi(HWND window) {
    UINT dpi = 0;
    if (monitorDpi(window, dpi)) return static_cast<int>(dpi);
    return win::screenDpi();
}

int startupShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // wShowWindow means something only when the flag is set; a 0 read without it would be SW_HIDE.
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : kShowNormal;
}

void placeInPrimaryWorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const RECT& work = monitor.rcWork;
    // The virtual desktop can start below zero: a 1920-pixel-wide monitor left of the primary one
    // makes desktopLeft -1920.
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const Rect desktop{desktopLeft, desktopTop, desktopLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       desktopTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const Point position = centredPosition(Rect{work.left, work.top, work.right, work.bottom},
                                           Size{bounds.right - bounds.left, bounds.bottom - bounds.top}, desktop);
    SetWindowPos(window, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace jov::forms
