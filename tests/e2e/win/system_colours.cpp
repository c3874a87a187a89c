// Writes the user's system colours that the launcher's look takes (the title's menu-highlight colour,
// the buttons' desktop colour) to the file named by the first argument, one "name #RRGGBB" a line,
// so that the look case compares the screen with this prefix's own values.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    FILE* out = _wfopen(argv[1], L"w");
    if (!out) return 1;
    const struct {
        const char* name;
        int index;
    } colours[] = {{"MenuHighlight", COLOR_MENUHILIGHT}, {"Background", COLOR_BACKGROUND}};
    for (const auto& colour : colours) {
        const COLORREF value = GetSysColor(colour.index);
        std::fprintf(out, "%s #%02X%02X%02X\n", colour.name, GetRValue(value), GetGValue(value), GetBValue(value));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
