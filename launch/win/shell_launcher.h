// The Windows shell behind the launch commands: one ShellExecuteW call per request.
#pragma once
#include "launch/launch_commands.h"

namespace jov::launch {

class Win32ShellLauncher : public ShellLauncher {
public:
    void execute(WindowHandle owner, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                 const char16_t* directory, int showCommand) override;
};

}  // namespace jov::launch
