// Tab, Shift+Tab and the arrow keys move the focus among a form's tab stops. The message loop asks
// here before dispatching a key, instead of using IsDialogMessage, so that a control which wants
// those keys for itself (WM_GETDLGCODE) keeps them.
#pragma once
#include <windows.h>

namespace jov::forms {

// True when the message was a navigation key and has moved the focus; it is then not dispatched.
bool handleNavigationKey(const MSG& message);

}  // namespace jov::forms
