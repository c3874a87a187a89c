// A top-level window built from a layout resource. The form parses the resource, creates its window
// hidden, builds every object through the control registry (by class name), binds events to the
// handlers that the derived form declares (by handler name) and runs the handler of OnCreate. It
// owns the parsed layout, the window and every component; all go when the form goes.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/focus_order.h"
#include "forms/layout_resource.h"
#include "forms/win/control.h"
#include "forms/win/control_registry.h"
#include "common/win/gdi.h"

namespace jov::forms {

class Form;

// An event bound to a handler of its form: calling it runs the handler, and an error escaping the
// handler goes to the error box. Empty when the event is not set.
class Handler {
public:
    using Method = void (Form::*)();
    Handler() = default;
    Handler(Form& form, Method method) : form_(&form), method_(method) {}
    explicit operator bool() const { return form_ != nullptr; }
    void operator()() const;

private:
    Form* form_ = nullptr;
    Method method_ = nullptr;
};

class Form {
public:
    explicit Form(const ControlRegistry& registry);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Builds the hidden window from the resource text, then runs the OnCreate handler (an error
    // there goes to the error box). Throws UserError, with line and column, when the resource is
    // malformed or names a class or handler that does not exist.
    void create(std::string_view layoutText);
    // Centres the window in the primary work area and shows it with the start-up show command.
    void show();
    // The close operation: the window closes as with Alt+F4.
    void close();

    HWND hwnd() const { return hwnd_; }
    // The window's resolution in dots per inch, and a length at 96 dpi scaled to it.
    int dpi() const { return dpi_; }
    int scale(int length96) const;
    RECT scale(const RECT& bounds96) const;

    Component* findComponent(Name name) const;
    template <class T>
    T* find(Name name) const {
        Component* component = findComponent(name);
        return component ? static_cast<T*>(component->castTo(T::kKind)) : nullptr;
    }

    // The handler that `object`'s event (e.g. "OnClick") names, wrapped so that an error escaping
    // it goes to the error box; empty when the event is not set. Throws UserError for an unknown name.
    Handler bindEvent(const LayoutObject& object, Name event);
    // Runs `work` (a handler) with an error escaping it shown in the error box.
    void runHandler(const std::function<void()>& work);
    void runHandler(Handler::Method method);

    // Moves the focus among the tab stops as the key asks; false when there is none.
    bool navigate(NavigationKey key);
    static Form* fromWindow(HWND window);

protected:
    // The derived form declares its handlers, methods of its own, under the names the resource uses
    // (string literals, kept as given).
    template <class Derived>
    void addHandler(Name name, void (Derived::*method)()) {
        addMethod(name, static_cast<Handler::Method>(method));
    }
    // Called once every component exists, before the OnCreate handler runs.
    virtual void componentsCreated() {}
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void addMethod(Name name, Handler::Method method);
    void createWindow();
    void buildChildren(const LayoutObject& object, HWND parent);
    std::vector<Control*> tabStops() const;  // in the order they were built
    static FocusOrder focusOrder(const std::vector<Control*>& stops);

    const ControlRegistry& registry_;
    LayoutObject layout_;
    std::vector<std::pair<std::string_view, Handler::Method>> handlers_;  // a few, searched in turn
    std::vector<std::unique_ptr<Component>> components_;
    HWND hwnd_ = nullptr;
    HWND lastFocus_ = nullptr;
    win::OwnedIcon bigIcon_, smallIcon_;  // the window keeps using them until it goes
    int dpi_ = 96;
};

}  // namespace jov::forms
