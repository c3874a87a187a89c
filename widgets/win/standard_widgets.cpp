#include "widgets/win/standard_widgets.h"

#include "widgets/win/glass_button.h"
#include "widgets/win/smooth_label.h"
#include "widgets/win/smooth_panel.h"

namespace jov::widgets {
namespace {

template <class Widget>
forms::ComponentFactory factoryOf() {
    return [](const forms::ComponentContext& context) { return std::make_unique<Widget>(context); };
}

}  // namespace

void registerStandardWidgets(forms::ControlRegistry& registry) {
    registry.add("TAdvSmoothPanel", factoryOf<SmoothPanel>());
    registry.add("TAdvSmoothLabel", factoryOf<SmoothLabel>());
    registry.add("TAdvGlassButton", factoryOf<GlassButton>());
}

}  // namespace jov::widgets
