// Writes the text of the launcher's message box (a dialog titled "Jov10s") to the file named on
// the command line, one line per static control, in UTF-8; exits with 1 when there is no such box.
#include <windows.h>

#include <string>

namespace {

BOOL CALLBACK collect(HWND child, LPARAM out) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") != 0) return TRUE;
    wchar_t text[1024] = {};
    if (GetWindowTextW(child, text, 1024) > 0) {
        auto& lines = *reinterpret_cast<std::wstring*>(out);
        lines += text;
        lines += L"\n";
    }
    return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR outputPath, int) {
    const HWND box = FindWindowW(L"#32770", L"Jov10s");
    if (!box) return 1;
    std::wstring lines;
    EnumChildWindows(box, collect, reinterpret_cast<LPARAM>(&lines));
    const int size = WideCharToMultiByte(CP_UTF8, 0, lines.c_str(), int(lines.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, lines.c_str(), int(lines.size()), bytes.data(), size, nullptr, nullptr);
    const HANDLE file = CreateFileW(outputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
