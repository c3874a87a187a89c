// Active Accessibility for the controls we draw ourselves. A control that describes itself
// (Control::describeAccessible) answers WM_GETOBJECT for its client area with an IAccessible made on
// the first request; it gives the control's name, role, state, value and default action, and leaves
// parent, navigation, hit-testing and location to the system's standard object of the window. The
// object outlives the control when a client still holds it: the control disconnects it when it goes.
// Its methods run guarded (win::guarded): an exception, out of memory while copying a document's
// text say, becomes the call's error and never crosses into the client's call.
//
// oleacc.dll is not one of Windows' known DLLs, so it is loaded from the system folder at run time
// and never through the import table (the program must not load a DLL from the medium).
#pragma once
#include <windows.h>

#include <string>

namespace jov::forms {

class Control;

// What a control tells assistive technology. Role and state are ROLE_SYSTEM_* and STATE_SYSTEM_*;
// focusable, focused, unavailable and invisible are added from the window itself. The value, which
// may be a whole document's text, is asked for apart (Control::accessibleValue).
struct AccessibleFacts {
    std::wstring name;
    long role = 0;
    long state = 0;
    std::wstring defaultAction;  // empty: none
};

class ControlAccessible;

// The answer to WM_GETOBJECT for `control`: its object for OBJID_CLIENT (made into `object` on the
// first request), else what the default window procedure gives.
LRESULT answerGetObject(Control& control, ControlAccessible*& object, WPARAM wParam, LPARAM lParam);
// Cuts the object off its control (its requests fail from now on) and lets it go.
void disconnectAccessible(ControlAccessible*& object);

// The message that an accessibility client's default action posts to the control, so that the
// action runs from the message loop like a click and not inside the client's call.
constexpr UINT kAccessibleDefaultAction = WM_APP + 0x41;

// Tells clients that an object changed (EVENT_OBJECT_*); the control's client area.
void notifyAccessible(HWND window, DWORD event);

}  // namespace jov::forms
