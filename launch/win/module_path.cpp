#include "launch/win/module_path.h"

#include <windows.h>

namespace jov::launch {

std::u16string Win32ModulePath::executablePath() const {
    // Room for 260 units and the terminating null: a longer path comes back cut to 260 units.
    wchar_t buffer[kMaxModulePath + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(kMaxModulePath + 1));
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

}  // namespace jov::launch
