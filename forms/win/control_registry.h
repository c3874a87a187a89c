// Which component class builds an object of the layout resource, looked up by its class name
// ("TAdvGlassButton"). The widgets and the introduction view register their classes at start-up.
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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
// UserError when a setting cannot be used.
using ComponentFactory = std::function<std::unique_ptr<Component>(const ComponentContext&)>;

class ControlRegistry {
public:
    void add(std::string className, ComponentFactory factory);  // a later one replaces an earlier one
    const ComponentFactory* find(std::string_view className) const;

private:
    std::map<std::string, ComponentFactory, std::less<>> factories_;
};

}  // namespace jov::forms
