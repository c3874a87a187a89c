// Stand-in for the programs that the installation medium carries beside the launcher (the PDF reader,
// the product installer, the reader's installer). Copied under each of their names, it records how it
// was started - its own name, its raw command line and its current directory - as one UTF-8 line in
// "standin.log" at the medium's root, then shows who it is in a small window that closes by itself.
// The end-to-end tests and the demo medium read that log; JOV_STANDIN_QUIET=1 skips the window.
#include <windows.h>

#include <string>

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kShowMilliseconds = 4000;
constexpr int kOpenAttempts = 100;
constexpr DWORD kOpenRetryMilliseconds = 20;

std::wstring modulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring currentDirectory() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(length, L'\0');
  length = GetCurrentDirectoryW(length, directory.data());
  directory.resize(length);
  return directory;
}

// The folder part of a path, with its trailing backslash; empty when there is none left.
std::wstring parentFolder(const std::wstring& path) {
  std::wstring trimmed = path;
  if (!trimmed.empty() && trimmed.back() == L'\\') trimmed.pop_back();
  size_t cut = trimmed.find_last_of(L"\\:");
  return cut == std::wstring::npos ? std::wstring() : trimmed.substr(0, cut + 1);
}

bool fileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The medium's root is the nearest folder upwards that holds the launcher; the stand-ins lie at
// different depths below it.
std::wstring mediumRoot(const std::wstring& ownPath) {
  std::wstring ownFolder = parentFolder(ownPath);
  for (std::wstring folder = ownFolder; !folder.empty(); folder = parentFolder(folder)) {
    if (fileExists(folder + L"JOV10S.exe")) return folder;
    if (folder.size() <= 3) break;  // a drive's root
  }
  return ownFolder;
}

std::string toUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  return bytes;
}

// Several stand-ins may start at once (a double-click); each appends its line with one write and
// retries while another holds the file.
void appendLine(const std::wstring& logPath, const std::string& line) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    HANDLE file = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    Sleep(kOpenRetryMilliseconds);
  }
}

bool quietRequested() {
  wchar_t value[8] = {};
  DWORD length = GetEnvironmentVariableW(L"JOV_STANDIN_QUIET", value, 8);
  return length == 1 && value[0] == L'1';
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kCloseTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void showWhoIAm(HINSTANCE instance, const std::wstring& name, const std::wstring& text) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"JovStandin";
  RegisterClassW(&windowClass);

  HWND window = CreateWindowExW(0, windowClass.lpszClassName, name.c_str(),
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                                200, nullptr, nullptr, instance, nullptr);
  if (!window) return;
  RECT client;
  GetClientRect(window, &client);
  HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10,
                               client.right - 20, client.bottom - 20, window, nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetTimer(window, kCloseTimer, kShowMilliseconds, nullptr);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::wstring ownPath = modulePath();
  std::wstring root = mediumRoot(ownPath);
  std::wstring name = ownPath.compare(0, root.size(), root) == 0 ? ownPath.substr(root.size()) : ownPath;
  std::wstring commandLine = GetCommandLineW();
  std::wstring directory = currentDirectory();

  appendLine(root + L"standin.log", toUtf8(name + L"\t" + commandLine + L"\t" + directory + L"\n"));
  if (quietRequested()) return 0;

  showWhoIAm(instance, name,
             L"I am the stand-in for \"" + name + L"\".\n\nCommand line:\n" + commandLine +
                 L"\n\nCurrent directory:\n" + directory);
  return 0;
}
