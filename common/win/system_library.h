// System DLLs from the system folder only. Windows looks for a DLL in the program's own folder before
// System32 unless it is one of its known DLLs, and the medium's folder is writable by whoever rebuilt
// it: a gdiplus.dll placed there would run inside the launcher. So the import table names known DLLs
// only, and every other system DLL (gdiplus, uxtheme, shcore ...) is delay-loaded or looked up at run
// time through this file.
#pragma once
#include <windows.h>

namespace jov::win {

// Limits the DLL search of the whole process to System32 where the system can (Windows 8, and
// Vista and 7 with their loader update), and takes the current directory out of it everywhere.
// Call it first thing in the entry, before anything may load a DLL.
void restrictDllSearch();

// The module of system DLL `name` (a file name such as "gdiplus.dll"), loaded from the system folder
// the first time and kept for the program's life; null when the system lacks it. The program's
// delay-load hook takes its DLLs from here, so calling a delay-loaded DLL's functions is safe once
// this has returned its module, and must be skipped when it returns null.
HMODULE systemLibrary(const char* name);

// A function of a system DLL, or null when the DLL or the function is missing.
template <class Function>
Function systemFunction(const char* library, const char* function) {
    const HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, function))) : nullptr;
}

}  // namespace jov::win
