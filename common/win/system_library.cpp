#include "common/win/system_library.h"

#include <delayimp.h>

#include <map>
#include <string>

namespace jov::win {
namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

HMODULE loadFromSystemFolder(const char* name) {
    // The flag keeps the DLL's own dependencies to System32 too; systems without the loader update
    // reject it as an invalid parameter, and there the full path has to do.
    if (const HMODULE module = LoadLibraryExA(name, nullptr, kSearchSystem32)) return module;
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + '\\' + name;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The delay-load helper asks here first; it would fall back to the plain search order only for a DLL
// that this does not give, and the program calls no function of such a DLL (see systemLibrary).
FARPROC WINAPI delayLoadNotice(unsigned notice, PDelayLoadInfo info) {
    if (notice != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    try {
        return reinterpret_cast<FARPROC>(systemLibrary(info->szDll));
    } catch (...) {
        return nullptr;  // no exception may cross the loader
    }
}

}  // namespace

void restrictDllSearch() {
    SetDllDirectoryW(L"");
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    // Looked up, not imported: the program still starts on systems without it.
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault) setDefault(kSearchSystem32);
}

HMODULE systemLibrary(const char* name) {
    // One GUI thread: no lock. Missing DLLs are remembered too, so each is looked for once.
    static std::map<std::string, HMODULE> modules;
    std::string key(name);
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    const auto found = modules.find(key);
    if (found != modules.end()) return found->second;
    const HMODULE module = loadFromSystemFolder(key.c_str());
    modules.emplace(std::move(key), module);
    return module;
}

}  // namespace jov::win

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = jov::win::delayLoadNotice;
}
