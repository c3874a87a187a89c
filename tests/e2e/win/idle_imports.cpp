// A program that does nothing, with the launcher's import table (the same DLLs) and load
// configuration: what Wine loads for it is what Wine's own DLLs load before any program code runs,
// the planting test's baseline. trust_cases.py checks that the two import the same DLLs.
#include <windows.h>
#include <oleauto.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    if (!commandLine) {  // never: the calls only put their DLLs in the import table
        GetStockObject(WHITE_BRUSH);
        CoUninitialize();
        SysFreeString(nullptr);
        DragFinish(nullptr);
        GetDesktopWindow();
    }
    return 0;
}
