/*
 * Turns button clicks into shell calls. Three handlers compute the program folder and hand it with
 * a file name to launch, which makes the call; the fourth runs the close callback instead.
 */
#include "launch/launch_commands.h"

#include <utility>

namespace jov::launch {

std::u16string quotedPath(std::u16string_view path) {
    // Windows paths cannot hold a double quote, so the path needs no escaping inside the quotes.
    std::u16string quoted;
    quoted.reserve(path.size() + 2);
    quoted += u'"';
    quoted += path;
    quoted += u'"';
    return quoted;
}

LaunchCommands::LaunchCommands(const ModulePath& modulePath, ShellLauncher& shell, WindowHandle owner,
                               std::function<void()> closeMainWindow)
    : modulePath_(modulePath), shell_(shell), owner_(owner), closeMainWindow_(std::move(closeMainWindow)) {}

void LaunchCommands::launch(const std::u16string& folder, std::u16string_view relativeFile,
                            const std::u16string* parameters) {
    // The folder keeps its delimiter, so plain joining is enough: "E:\" and "hdsd.pdf" give
    // "E:\hdsd.pdf".
    const std::u16string file = folder + std::u16string(relativeFile);
    // A string_view promises no terminating null, so the verb is copied into a string that lives
    // until the call returns.
    const std::u16string verb(kOpenVerb);
    shell_.execute(owner_, verb.c_str(), file.c_str(), parameters ? parameters->c_str() : nullptr, nullptr,
                   kShowNormal);
}

void LaunchCommands::AdvGlassButton1Click() {
    // Read once for both uses, so that the reader and the guide come from the same folder.
    const std::u16string folder = programFolder(modulePath_);
    const std::u16string guide = quotedPath(folder + std::u16string(kUserGuide));
    launch(folder, kReaderProgram, &guide);
}

void LaunchCommands::AdvGlassButton3Click() { launch(programFolder(modulePath_), kProductInstaller, nullptr); }

void LaunchCommands::AdvGlassButton6Click() { launch(programFolder(modulePath_), kReaderInstaller, nullptr); }

void LaunchCommands::AdvGlassButton2Click() {
    // Calling an empty std::function throws; without a callback the click does nothing.
    if (closeMainWindow_) closeMainWindow_();
}

}  // namespace jov::launch
