// Which component class builds an object of the layout resource, looked up by its class name
// ("TAdvGlassButton"). The widgets and the introduction view register their classes at start-up.
#pragma once
#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "forms/layout_resource.h"
#include "forms/win/control.h"

namespace jov::forms {

// What a factory gets: the form being built, the object's settings and the parent window
// (the form's own window, or the window of the enclosing control).
struct ComponentContext {
    Form& form;
    const LayoutObject& layout;
    HWND parent;

    // Left, Top, Width and Height of the object, scaled to the form's resolution.
    RECT bounds() const;
};

// A factory returns the new component, with its window created when it is a control; it throws
// UserError when a setting cannot be used. A plain function (a lambda without captures): a handful
// of classes, each with one way to build it.
using ComponentFactory = std::unique_ptr<Component> (*)(const ComponentContext&);

class ControlRegistry {
public:
    // A later one replaces an earlier one. The name is kept as given: a string literal.
    void add(Name className, ComponentFactory factory);
    ComponentFactory find(Name className) const;  // null when the class is not registered

private:
    struct Entry {
        std::string_view className;
        ComponentFactory factory;
    };
    std::vector<Entry> entries_;  // a few, searched in turn
};

}  // namespace jov::forms
