// The running executable's full path as Windows reports it (GetModuleFileNameW, 260 units at most).
#pragma once
#include "launch/program_folder.h"

namespace jov::launch {

class Win32ModulePath : public ModulePath {
public:
    std::u16string executablePath() const override;
};

}  // namespace jov::launch
