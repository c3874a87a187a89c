// The commands of the main window's four buttons: open the user guide in the PDF reader that the
// medium carries, start the product installer, start the reader's installer, and leave. Each
// launching command builds its paths from the program folder, read afresh on every click, and makes
// exactly one shell call; it examines no result and reports nothing, so the launcher stays as it was.
//
// Usage: the Win32 form implements ShellLauncher with one ShellExecuteW call (the char16_t strings
// are the wchar_t strings of Windows; null stays null) and ModulePath with GetModuleFileNameW, then
// creates LaunchCommands with its window handle and a close callback that closes the main window,
// and binds each button's handler to the method of the same name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "launch/program_folder.h"

namespace jov::launch {

// A window handle (HWND) carried through the core without its type.
using WindowHandle = std::uintptr_t;

inline constexpr int kShowNormal = 1;  // SW_SHOWNORMAL
inline constexpr std::u16string_view kOpenVerb = u"open";

// Files of the installation medium, relative to the program folder.
inline constexpr std::u16string_view kReaderProgram = u"PdfFiles\\FoxitReader\\Foxit Reader.exe";
inline constexpr std::u16string_view kUserGuide = u"hdsd.pdf";
inline constexpr std::u16string_view kProductInstaller = u"setupjov10.exe";
inline constexpr std::u16string_view kReaderInstaller = u"foxit\\Setup.exe";

// One call of the shell, argument for argument as ShellExecuteW takes them. Strings are
// null-terminated UTF-16 and live for the call only; parameters and directory may be null (none).
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    virtual void execute(WindowHandle owner, const char16_t* verb, const char16_t* file,
                         const char16_t* parameters, const char16_t* directory, int showCommand) = 0;
};

class LaunchCommands {
public:
    // The commands keep references to the module path and the shell, which must outlive them.
    LaunchCommands(const ModulePath& modulePath, ShellLauncher& shell, WindowHandle owner,
                   std::function<void()> closeMainWindow);

    void setOwner(WindowHandle owner) { owner_ = owner; }

    // Opens the user guide: the medium's reader with the guide's full path as its whole parameter
    // string, in double quotes so that blanks or a folder name that looks like a reader switch
    // cannot split the path or add options.
    void AdvGlassButton1Click();
    // Starts the product installer.
    void AdvGlassButton3Click();
    // Starts the PDF reader's installer.
    void AdvGlassButton6Click();
    // Closes the main window, which ends the program; nothing else.
    void AdvGlassButton2Click();

private:
    // One shell call for a file of the program folder (read once per click by the caller).
    void launch(const std::u16string& folder, std::u16string_view relativeFile, const std::u16string* parameters);

    const ModulePath& modulePath_;
    ShellLauncher& shell_;
    WindowHandle owner_;
    std::function<void()> closeMainWindow_;
};

// The user guide's parameter string for the reader: the guide's path in double quotes.
std::u16string quotedPath(std::u16string_view path);

}  // namespace jov::launch
