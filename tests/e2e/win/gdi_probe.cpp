// Counts the GDI objects of the process that owns the window titled by the first argument and
// writes "fonts N\nall M\n" to the file named by the second. GetGuiResources gives the total where it
// is implemented; Wine's returns 0, so the count is then taken from the process's own GDI handle
// table (Wine keeps one per process, at the PEB's GdiSharedHandleTable), an entry of which is in use
// when its type is not 0.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <vector>

namespace {

struct HandleEntry {  // GDI_HANDLE_ENTRY
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    UINT64 userPointer;
};
static_assert(sizeof(HandleEntry) == 24);
constexpr size_t kHandleCount = 0x10000;
constexpr size_t kPebGdiTableOffset = 0xF8;  // x86-64
constexpr UCHAR kFontType = 0x0a;

bool countTable(HANDLE process, unsigned& fonts, unsigned& all) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return false;
    UINT64 table = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const BYTE*>(basic.PebBaseAddress) + kPebGdiTableOffset, &table,
                           sizeof table, nullptr) || !table)
        return false;
    std::vector<HandleEntry> entries(kHandleCount);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(HandleEntry), &read))
        return false;
    fonts = all = 0;
    for (size_t i = 0; i < read / sizeof(HandleEntry); ++i) {
        if (!entries[i].type) continue;
        ++all;
        if (entries[i].type == kFontType) ++fonts;
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) return 3;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return 4;
    unsigned fonts = 0, all = GetGuiResources(process, GR_GDIOBJECTS);
    const bool counted = all > 0 || countTable(process, fonts, all);
    CloseHandle(process);
    if (!counted) return 5;
    FILE* out = _wfopen(argv[2], L"w");
    if (!out) return 6;
    std::fprintf(out, "fonts %u\nall %u\n", fonts, all);
    std::fclose(out);
    return 0;
}
