// JOV10S: the set-up launcher of the JOV 10.0 installation medium. The entry brings up the main
// window from its layout resource and runs the message loop until the window has closed.
#include <windows.h>

#include "app/win/jov80p.h"
#include "common/win/system_library.h"
#include "forms/win/application.h"
#include "forms/win/error_box.h"
#include "forms/win/resource_text.h"
#include "intro/win/introduction_view.h"
#include "widgets/win/gdiplus.h"
#include "widgets/win/standard_widgets.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    jov::win::restrictDllSearch();  // before anything loads a DLL: none from the medium's folder
    jov::forms::Application application;  // COM, single-threaded apartment
    jov::widgets::GdiplusSession gdiplus;
    jov::forms::ControlRegistry registry;
    jov::widgets::registerStandardWidgets(registry);
    jov::intro::registerIntroductionView(registry);  // the view and its style sheet

    jov::app::TForm2 form(registry);
    try {
        form.create(jov::forms::rcDataText(L"JOV80P"));
    } catch (...) {
        jov::forms::showCurrentException(nullptr);
        return 1;
    }
    return application.run(form);
}
