/*
 * Builds a window and its tree of components from a layout text and then handles the window's
 * messages. create runs in a fixed order: parse, window, components, alignment, first focus,
 * componentsCreated, OnCreate; handlers must be registered before it, since binding looks them up
 * by name. lastFocus_ links create, show and the activation messages, so that focus returns to the
 * control that had it. Destroying the window posts the quit message that ends the message loop,
 * while the Form object lives on with a null hwnd_.
 */
#include "forms/win/form.h"

#include <string>

#include "common/user_error.h"
#include "common/utf8.h"
#include "forms/focus_order.h"
#include "forms/layout_values.h"
#include "forms/win/error_box.h"
#include "common/win/wide_string.h"
#include "forms/win/window_placement.h"

namespace jov::forms {
namespace {

std::string at(int line) { return "line " + std::to_string(line) + ": "; }

}  // namespace

Form::Form(const ControlRegistry& registry) : registry_(registry) {}

Form::~Form() {
    // The window goes first, while the components still exist: its child windows are destroyed
    // with it, and Control::windowProc sets each control's hwnd_ to null, so the component
    // destructors do not destroy a window twice.
    if (hwnd_) DestroyWindow(hwnd_);
    components_.clear();
}

void Form::create(std::string_view layoutText) {
    if (const LayoutError error = parseLayout(layoutText, layout_)) {
        throw UserError(utf8ToUtf16("The window's layout resource is damaged: " + error.describe()));
    }
    createWindow();
    buildChildren(layout_, hwnd_);
    alignChildControls(hwnd_);
    const std::vector<Control*> stops = tabStops();
    const std::optional<size_t> first = focusOrder(stops).first();
    // The window is still hidden, so the first tab stop is only remembered here; show gives it the
    // focus.
    lastFocus_ = first ? stops[*first]->hwnd() : nullptr;
    componentsCreated();
    if (const Handler onCreate = bindEvent(layout_, "OnCreate")) onCreate();
}

void Form::createWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = win::widen(layout_.className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Form::windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.lpszClassName = className.c_str();
    RegisterClassExW(&windowClass);  // fails harmlessly when a previous form registered it

    // The main form owns the program's only taskbar button: unowned, with WS_EX_APPWINDOW.
    const bool borderless = identifierOr(layout_, "BorderStyle", "bsSizeable") == "bsNone";
    const DWORD style = (borderless ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_APPWINDOW;
    const std::wstring caption = win::toWide(stringOr(layout_, "Caption"));
    // Created with no size, because the resolution that the size depends on is read from the
    // window itself. windowProc sets hwnd_ during the call, and it is null afterwards if creation
    // failed.
    CreateWindowExW(exStyle, className.c_str(), caption.c_str(), style, 0, 0, 0, 0, nullptr, nullptr, instance,
                    this);
    if (!hwnd_) throw UserError(u"Cannot create the main window");

    // The layout is given at 96 dpi; with Scaled on, it follows the resolution of the window's monitor.
    dpi_ = booleanOr(layout_, "Scaled", true) ? windowDpi(hwnd_) : kLayoutDpi;
    // These are client sizes: at 144 dpi a ClientWidth of 400 becomes 600, and AdjustWindowRectEx
    // then adds the frame around it. That can make left and top negative, hence the differences
    // below.
    RECT bounds{0, 0, scale(integerOr(layout_, "ClientWidth", 0)), scale(integerOr(layout_, "ClientHeight", 0))};
    AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    SetWindowPos(hwnd_, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);

    auto loadIcon = [instance](int sizeMetric) {
        const int size = GetSystemMetrics(sizeMetric);
        return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, 0));
    };
    bigIcon_.reset(loadIcon(SM_CXICON));
    smallIcon_.reset(loadIcon(SM_CXSMICON));
    if (bigIcon_) SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    if (smallIcon_) SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

// Goes depth first, since a child window needs its parent's window to exist. The first unknown
// class or unsuitable parent ends the build with an exception that names the layout line.
void Form::buildChildren(const LayoutObject& object, HWND parent) {
    for (const LayoutObject& child : object.children) {
        const ComponentFactory factory = registry_.find(child.className);
        if (!factory) {
            throw UserError(utf8ToUtf16(at(child.line) + "unknown class '" + child.className + "' of object '" +
                                  child.name + "'"));
        }
        std::unique_ptr<Component> component = factory(ComponentContext{*this, child, parent});
        const auto* control = static_cast<const Control*>(component->castTo(Control::kKind));
        // The form owns the component before its children are built, so an exception further down
        // still leaves it to be destroyed with components_. The move does not invalidate control,
        // which points at the object itself.
        components_.push_back(std::move(component));
        if (child.children.empty()) continue;
        if (!control || !control->hwnd()) {
            throw UserError(utf8ToUtf16(at(child.line) + "object '" + child.name + "' cannot hold other objects"));
        }
        buildChildren(child, control->hwnd());
    }
    // Children are stacked in creation order, the first on top; labels go to the bottom.
    for (HWND child = GetWindow(parent, GW_CHILD); child;) {
        const HWND next = GetWindow(child, GW_HWNDNEXT);
        if (const Control* control = Control::fromWindow(child); control && control->drawnOnParent())
            SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        child = next;
    }
}

void Form::show() {
    const StartupShowState state = startupShowState(startupShowCommand());
    // Placed before it is shown, so the window does not appear elsewhere first and then jump.
    placeInPrimaryWorkArea(hwnd_);
    ShowWindow(hwnd_, showCommandFor(state));
    // A minimized start leaves the foreground and the focus alone; lastFocus_ is kept for a later
    // activation.
    if (state != StartupShowState::Minimized) {
        SetForegroundWindow(hwnd_);
        if (lastFocus_) SetFocus(lastFocus_);
    }
    UpdateWindow(hwnd_);
}

void Form::close() {
    // Posted, so a button that asks for it finishes its own message before the window goes.
    if (hwnd_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

int Form::scale(int length96) const { return scaleForDpi(length96, dpi_); }

RECT Form::scale(const RECT& bounds96) const {
    const Rect scaled = scaleForDpi(Rect{bounds96.left, bounds96.top, bounds96.right, bounds96.bottom}, dpi_);
    return RECT{scaled.left, scaled.top, scaled.right, scaled.bottom};
}

// Names are compared exactly, case included; with duplicates the one built first is found.
Component* Form::findComponent(Name wanted) const {
    const std::string_view name = wanted;
    for (const auto& component : components_) {
        if (component->name() == name) return component.get();
    }
    return nullptr;
}

void Handler::operator()() const { form_->runHandler(method_); }

void Form::addMethod(Name name, Handler::Method method) {
    for (auto& [known, knownMethod] : handlers_) {
        if (known == name) {
            knownMethod = method;  // a later one replaces an earlier one
            return;
        }
    }
    handlers_.emplace_back(name, method);
}

Handler Form::bindEvent(const LayoutObject& object, Name event) {
    const LayoutProperty* property = object.find(event);
    if (!property) return {};
    const std::string where = at(property->line) + std::string(event) + " of '" + object.name + "'";
    if (property->value.kind != LayoutValue::Kind::Identifier) {
        throw UserError(utf8ToUtf16(where + " must name a handler"));
    }
    for (const auto& [name, method] : handlers_) {
        // The method is copied into the Handler, so a later addMethod under the same name does not
        // change events already bound.
        if (name == property->value.identifier) return Handler(*this, method);
    }
    throw UserError(utf8ToUtf16(where + " names an unknown handler '" + property->value.identifier + "'"));
}

void Form::runHandler(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // hwnd_ is read only now: if the work destroyed the window it is null, and the box has no
        // owner.
        showCurrentException(hwnd_);
    }
}

void Form::runHandler(Handler::Method method) {
    try {
        (this->*method)();
    } catch (...) {
        showCurrentException(hwnd_);
    }
}

std::vector<Control*> Form::tabStops() const {
    std::vector<Control*> stops;
    for (const auto& component : components_) {
        auto* control = static_cast<Control*>(component->castTo(Control::kKind));
        if (control && control->hwnd() && control->isTabStop()) stops.push_back(control);
    }
    return stops;
}

// Position i of the tab orders belongs to position i of stops, so an index answered by the
// FocusOrder can be used on the same vector.
FocusOrder Form::focusOrder(const std::vector<Control*>& stops) {
    std::vector<int> tabOrders;
    tabOrders.reserve(stops.size());
    for (const Control* control : stops) tabOrders.push_back(control->tabOrder());
    return FocusOrder(tabOrders);
}

bool Form::navigate(NavigationKey key) {
    const std::vector<Control*> stops = tabStops();
    const HWND focus = GetFocus();
    size_t current = stops.size();  // none of them: forward goes to the first, back to the last
    for (size_t i = 0; i < stops.size(); ++i) {
        if (stops[i]->hwnd() == focus) current = i;
    }
    const std::optional<size_t> target = focusOrder(stops).target(current, key);
    if (!target) return false;
    SetFocus(stops[*target]->hwnd());
    return true;
}

Form* Form::fromWindow(HWND window) {
    if (!window) return nullptr;
    // A form's class name comes from its layout, so the window procedure is what identifies it;
    // the user data of any other window is not cast.
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (procedure != &Form::windowProc) return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Form::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        alignChildControls(hwnd_);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the controls cover the client area
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Recorded only when the focus lies inside this form, so lastFocus_ does not pick up a
            // window of another one.
            if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_) && !HIWORD(wParam)) {
            // The high word is nonzero for a minimized window, which gets no focus here. IsWindow
            // covers a control destroyed since. Returning 0 keeps DefWindowProcW from giving the
            // focus to the form itself.
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_SETFOCUS:
        if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
        return 0;
    case WM_SYSCOLORCHANGE:
        // The controls resolve the user's colours (title, captions) when they paint.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;  // log-off and shut-down are never refused
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no form below and
    // get the default handling.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the window's last message. With hwnd_ cleared, ~Form does not destroy
        // the window again, and the posted quit makes GetMessageW return 0, which ends
        // Application::run.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->hwnd_ = nullptr;
        PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handleMessageGuarded(window, message, wParam, lParam,
                                [&] { return form->handleMessage(message, wParam, lParam); });
}

}  // namespace jov::forms
