/*
 * Takes key presses from the message loop before they are dispatched and turns navigation keys
 * into a focus move, unless a modifier or the focused control claims the key.
 */
#include "forms/win/keyboard_navigation.h"

#include "forms/win/form.h"

namespace jov::forms {
namespace {

// The high-order bit marks a held key, so the signed result is negative.
bool keyIsDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

bool handleNavigationKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const std::optional<NavigationKey> key =
        navigationKeyOf(static_cast<unsigned>(message.wParam), keyIsDown(VK_SHIFT));
    if (!key) return false;
    Form* form = Form::fromWindow(GetAncestor(message.hwnd, GA_ROOT));
    if (!form) return false;
    if (message.wParam == VK_TAB && (keyIsDown(VK_CONTROL) || keyIsDown(VK_MENU))) return false;
    if (message.hwnd != form->hwnd()) {
        MSG copy = message;
        // The control is asked about this very key press; false then lets the loop dispatch it to
        // the control.
        const LRESULT wanted = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
        if (wanted & DLGC_WANTALLKEYS) return false;
        if (message.wParam == VK_TAB ? (wanted & DLGC_WANTTAB) : (wanted & DLGC_WANTARROWS)) return false;
    }
    return form->navigate(*key);
}

}  // namespace jov::forms
