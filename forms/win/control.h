// What a form is made of. A component is a named object of the layout resource (the view's style
// sheet, say); a control is a component with a child window. Every control window shares one
// window class whose procedure forwards to the control's virtual handleMessage, so a new kind of
// control is a subclass and nothing more.
#pragma once
#include <windows.h>

#include <string>

#include "forms/layout_resource.h"
#include "forms/win/accessible.h"

namespace jov::forms {

class Form;

// The class of a component as the form and find<T> ask for it, in place of dynamic_cast: the
// program is built without run-time type information. A class that is looked up declares a
// `static constexpr ComponentKind kKind{}` (its address is the tag) and answers in castTo for it
// and then for its base.
struct ComponentKind {};

class Component {
public:
    Component(Form& form, const LayoutObject& layout) : form_(form), layout_(layout) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return layout_.name; }
    // The object's settings; the form keeps the parsed layout for as long as it lives.
    const LayoutObject& layout() const { return layout_; }
    Form& form() const { return form_; }

    // This object as the class of `kind`, or null when it is none.
    virtual void* castTo(const ComponentKind& kind) {
        (void)kind;
        return nullptr;
    }

private:
    Form& form_;
    const LayoutObject& layout_;
};

// How a control follows its parent's size: alClient fills it, alTop spans its width at the top.
enum class Align { None, Client, Top };

class Control : public Component {
public:
    static constexpr ComponentKind kKind{};
    Control(Form& form, const LayoutObject& layout);
    ~Control() override;
    void* castTo(const ComponentKind& kind) override {
        return &kind == &kKind ? this : Component::castTo(kind);
    }

    HWND hwnd() const { return hwnd_; }
    // The handle as the control keeps it, for a part that reads it later: null until the window is
    // made and once it is gone.
    const HWND& windowHandle() const { return hwnd_; }
    Align align() const { return align_; }
    // Controls reached by Tab and the arrow keys, in the order of their TabOrder setting.
    virtual bool isTabStop() const { return false; }
    int tabOrder() const;
    // A control drawn as part of its parent (a label): it stays below every windowed sibling, so
    // a sibling that overlaps it is never clipped by it.
    virtual bool drawnOnParent() const { return false; }

    // What assistive technology reads of the control (forms/win/accessible.h); false leaves the
    // window to the system's default object.
    virtual bool describeAccessible(AccessibleFacts& facts) const {
        (void)facts;
        return false;
    }
    virtual std::wstring accessibleValue() const { return {}; }
    // A client's default action, run from the message loop as a click would be.
    virtual void doAccessibleDefaultAction() {}

    // Creates the window as a child of `parent`; `bounds` are in the parent's client pixels.
    void createWindow(HWND parent, const RECT& bounds, DWORD style, DWORD exStyle = 0);

    // The control behind a window of the shared class, or null.
    static Control* fromWindow(HWND window);

protected:
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    Align align_ = Align::None;
    ControlAccessible* accessible_ = nullptr;  // made on the first request
};

// Applies the Align setting of each child control of `parent` to the parent's client area.
void alignChildControls(HWND parent);

// Fills `dc`, which covers `window`'s client area, with what the parent shows behind the window:
// how transparent controls let the panel show through.
void paintParentBackground(HWND window, HDC dc);

// The rectangle of a window's client area.
RECT clientRect(HWND window);

}  // namespace jov::forms
