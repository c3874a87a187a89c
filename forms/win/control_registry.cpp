#include "forms/win/control_registry.h"

#include "forms/layout_values.h"
#include "forms/win/form.h"

namespace jov::forms {

RECT ComponentContext::bounds() const {
    const int left = integerOr(layout, "Left", 0), top = integerOr(layout, "Top", 0);
    return form.scale(RECT{left, top, left + integerOr(layout, "Width", 0), top + integerOr(layout, "Height", 0)});
}

void ControlRegistry::add(std::string className, ComponentFactory factory) {
    factories_.insert_or_assign(std::move(className), std::move(factory));
}

const ComponentFactory* ControlRegistry::find(std::string_view className) const {
    const auto found = factories_.find(className);
    return found == factories_.end() ? nullptr : &found->second;
}

}  // namespace jov::forms
