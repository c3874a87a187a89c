#include "common/win/system_library.h"

#include <delayimp.h>


namespace jov::win {
namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

HMODULE loadFromSystemFolder(const char* name) {
    // The flag keeps the DLL's own dependencies to System32 too; systems without the loader update
    // reject it as an invalid parameter, and there the full path has to do.
    if (const HMODULE module = LoadLibraryExA(name, nullptr, kSearchSystem32)) return module;
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    char path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenA(name) >= MAX_PATH) return nullptr;
    path[length] = '\\';
    lstrcpyA(path + length + 1, name);
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
    // One GUI thread: no lock. Missing DLLs are remembered too, so each is looked for once; the
    // program uses a handful, and a name past the table is simply loaded again.
    struct Entry {
        char name[32];
        HMODULE module;
    };
    static Entry entries[8];
    static int count = 0;
    for (int i = 0; i < count; ++i) {
        if (lstrcmpiA(entries[i].name, name) == 0) return entries[i].module;
    }
    const HMODULE module = loadFromSystemFolder(name);
    if (count < 8 && lstrlenA(name) < 32) {
        lstrcpyA(entries[count].name, name);
        entries[count++].module = module;
    }
    return module;
}

}  // namespace jov::win

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = jov::win::delayLoadNotice;
}
