/*
 * Gives each control a child window of one shared class and routes that window's messages to the
 * control object. createWindow passes the object through CreateWindowExW; windowProc stores it in
 * the window's user data on WM_NCCREATE, then fetches it from there to call handleMessage under an
 * exception guard. Window and object can go in either order, so whichever goes first cuts the
 * link. The free functions at the end size aligned children and paint what lies behind a window.
 */
#include "forms/win/control.h"

#include "forms/layout_values.h"
#include "forms/win/error_box.h"

namespace jov::forms {
namespace {

constexpr wchar_t kControlClass[] = L"JovControl";

Align alignOf(const LayoutObject& layout) {
    const std::string align = identifierOr(layout, "Align", "alNone");
    if (align == "alClient") return Align::Client;
    if (align == "alTop") return Align::Top;
    return Align::None;
}

}  // namespace

Control::Control(Form& form, const LayoutObject& layout) : Component(form, layout), align_(alignOf(layout)) {}

Control::~Control() {
    disconnectAccessible(accessible_);
    if (hwnd_) {
        // Clearing the pointer first sends the messages of DestroyWindow to DefWindowProcW;
        // otherwise they would call into an object whose derived part is already destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

int Control::tabOrder() const { return integerOr(layout(), "TabOrder", -1); }

void Control::createWindow(HWND parent, const RECT& bounds, DWORD style, DWORD exStyle) {
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // No CS_DBLCLKS: a second click arrives as a press of its own, so a double-click is two clicks.
        windowClass.lpfnWndProc = &Control::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kControlClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;
    // hwnd_ is set by windowProc while this call runs, not from the return value, so messages sent
    // during creation already find it. It is null afterwards if creation failed.
    CreateWindowExW(exStyle, kControlClass, L"", style | WS_CHILD | WS_CLIPSIBLINGS, bounds.left, bounds.top,
                    bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
}

Control* Control::fromWindow(HWND window) {
    wchar_t className[32] = {};
    // The class check comes first because windows of other classes may keep something else in
    // their user data.
    if (!window || !GetClassNameW(window, className, 32) || lstrcmpW(className, kControlClass) != 0) return nullptr;
    return reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Control::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        alignChildControls(hwnd_);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // controls paint all of their area, double-buffered
    case WM_GETOBJECT:
        return answerGetObject(*this, accessible_, wParam, lParam);
    case kAccessibleDefaultAction:
        doAccessibleDefaultAction();
        return 0;
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

LRESULT CALLBACK Control::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* control = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        control->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    }
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window goes before its control object (its parent was destroyed): forget it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        control->hwnd_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handleMessageGuarded(window, message, wParam, lParam,
                                [&] { return control->handleMessage(message, wParam, lParam); });
}

void alignChildControls(HWND parent) {
    const RECT area = clientRect(parent);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const Control* control = Control::fromWindow(child);
        if (!control || control->align() == Align::None) continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        // The client area starts at 0,0, so right and bottom are its width and height. In a parent
        // of 800 by 600, a top control 40 high becomes 800 by 40 and a client control 800 by 600.
        const int height = control->align() == Align::Client ? area.bottom : bounds.bottom - bounds.top;
        SetWindowPos(child, nullptr, 0, 0, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void paintParentBackground(HWND window, HDC dc) {
    HWND parent = GetParent(window);
    if (!parent) return;
    POINT origin{0, 0};
    MapWindowPoints(window, parent, &origin, 1);
    POINT previous{};
    // For a window at 20,30 in its parent the origin moves by -20,-30, so the parent's pixel 20,30
    // lands on 0,0 of dc. The old origin is put back below for the caller's own drawing.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

RECT clientRect(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

}  // namespace jov::forms
