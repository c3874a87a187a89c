#include "forms/win/application.h"

#include <objbase.h>

#include "forms/win/error_box.h"
#include "forms/win/keyboard_navigation.h"

namespace jov::forms {

Application::Application() {
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Application::~Application() {
    if (comInitialized_) CoUninitialize();
}

int Application::run(Form& mainForm) {
    if (!mainForm.hwnd()) return 0;
    mainForm.show();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Outside any window procedure, so guarded here: a failed move of the focus drops the key.
        const bool navigated = guardedCall([&] { return handleNavigationKey(message); },
                                           [&] { showCurrentException(mainForm.hwnd()); }, [] { return true; });
        if (navigated) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace jov::forms
