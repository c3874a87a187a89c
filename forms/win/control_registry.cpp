/*
 * Turns an object's settings into scaled window bounds, and maps class names to factories by a
 * linear search in which each name has one entry.
 */
#include "forms/win/control_registry.h"

#include "forms/layout_values.h"
#include "forms/win/form.h"

namespace jov::forms {

RECT ComponentContext::bounds() const {
    const int left = integerOr(layout, "Left", 0), top = integerOr(layout, "Top", 0);
    // Right and bottom are summed in layout units: Left 10 with Width 75 gives a right edge of 85
    // before scaling.
    return form.scale(RECT{left, top, left + integerOr(layout, "Width", 0), top + integerOr(layout, "Height", 0)});
}

void ControlRegistry::add(Name className, ComponentFactory factory) {
    for (Entry& entry : entries_) {
        if (entry.className == className) {
            entry.factory = factory;
            return;
        }
    }
    entries_.push_back({className, factory});
}

ComponentFactory ControlRegistry::find(Name className) const {
    for (const Entry& entry : entries_) {
        if (entry.className == className) return entry.factory;
    }
    return nullptr;
}

}  // namespace jov::forms
