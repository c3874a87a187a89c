// Holds the Windows clipboard open for ten seconds, so that a copy in the launcher meanwhile finds
// it busy. The command line is the path of a file that it creates once it holds the clipboard.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR markerPath, int) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!OpenClipboard(window)) return 1;
    const HANDLE marker = CreateFileW(markerPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    Sleep(10000);
    CloseClipboard();
    return 0;
}
