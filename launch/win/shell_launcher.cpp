#include "launch/win/shell_launcher.h"

#include <windows.h>
#include <shellapi.h>

namespace jov::launch {
namespace {

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

void Win32ShellLauncher::execute(WindowHandle owner, const char16_t* verb, const char16_t* file,
                                 const char16_t* parameters, const char16_t* directory, int showCommand) {
    // The result is not examined: whatever the shell has to say about a missing file, it shows itself.
    ShellExecuteW(reinterpret_cast<HWND>(owner), wide(verb), wide(file), wide(parameters), wide(directory),
                  showCommand);
}

}  // namespace jov::launch
