// The program folder: the folder of the running executable, ending with its path delimiter. Every
// file the launcher opens or starts is named relative to it, and it is computed afresh from the
// executable's path wherever it is needed. Usage: the Win32 adapter implements ModulePath with
// GetModuleFileNameW(nullptr, buffer, kMaxModulePath + 1), which gives at most 260 units and cuts a
// longer path to that; callers then ask programFolder(modulePath) each time they need the folder.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace jov::launch {

// The most UTF-16 units of the executable's path that the system reports (MAX_PATH).
inline constexpr size_t kMaxModulePath = 260;

// Where the running executable's full path comes from.
class ModulePath {
public:
    virtual ~ModulePath() = default;
    // The full path as the system reports it, at most kMaxModulePath units.
    virtual std::u16string executablePath() const = 0;
};

// The path cut to kMaxModulePath units, then cut after its last '\' or ':' so that the delimiter
// stays: "E:\JOV10S.exe" gives "E:\", "C:JOV10S.exe" gives "C:", a bare file name gives "".
std::u16string programFolderOf(std::u16string_view executablePath);

// The program folder of the running executable, read afresh.
std::u16string programFolder(const ModulePath& modulePath);

}  // namespace jov::launch
