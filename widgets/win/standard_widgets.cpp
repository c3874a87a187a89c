/*
 * Ties layout class names to the functions that build the matching widgets.
 */
#include "widgets/win/standard_widgets.h"

#include "widgets/win/glass_button.h"
#include "widgets/win/smooth_label.h"
#include "widgets/win/smooth_panel.h"

namespace jov::widgets {
namespace {

// Gives every widget class a factory with the same signature, so the registry can take plain
// function pointers to them.
template <class Widget>
std::unique_ptr<forms::Component> make(const forms::ComponentContext& context) {
    return std::make_unique<Widget>(context);
}

}  // namespace

void registerStandardWidgets(forms::ControlRegistry& registry) {
    registry.add("TAdvSmoothPanel", &make<SmoothPanel>);
    registry.add("TAdvSmoothLabel", &make<SmoothLabel>);
    registry.add("TAdvGlassButton", &make<GlassButton>);
}

}  // namespace jov::widgets
