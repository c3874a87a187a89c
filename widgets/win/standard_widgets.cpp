#include "widgets/win/standard_widgets.h"

#include "widgets/win/glass_button.h"
#include "widgets/win/smooth_label.h"
#include "widgets/win/smooth_panel.h"
#include "widgets/win/view_placeholder.h"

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
    registry.add("TRichViewEdit", factoryOf<ViewPlaceholder>());
    registry.add("TRVStyle", [](const forms::ComponentContext& context) {
        return std::make_unique<forms::Component>(context.form, context.layout);
    });
}

}  // namespace jov::widgets
