/*
 * Joins a rich-text view to a form: messages go to the view first, and those it hands back through
 * defaultHandling reach the base control.
 */
#include "widgets/win/rich_view_control.h"

#include <oleacc.h>

#include "common/win/wide_string.h"
#include "forms/layout_values.h"
#include "forms/win/form.h"
#include "widgets/win/style_sheet_component.h"

namespace jov::widgets {

RichViewControl::RichViewControl(const forms::ComponentContext& context)
    : Control(context.form, context.layout),
      styleName_(forms::identifierOr(context.layout, "Style", "")),
      view_(*this, windowHandle(), win::toWide(forms::stringOr(context.layout, "AccessibleName"))) {
    const bool framed = forms::identifierOr(context.layout, "BorderStyle", "bsSingle") == "bsSingle";
    createWindow(context.parent, context.bounds(), WS_VISIBLE | WS_TABSTOP, framed ? WS_EX_CLIENTEDGE : 0);
    // The view was constructed before the window existed, so it is told once there is one.
    view_.windowCreated();
}

bool RichViewControl::describeAccessible(forms::AccessibleFacts& facts) const {
    facts.name = view_.accessibleName();
    facts.role = ROLE_SYSTEM_DOCUMENT;
    facts.state = STATE_SYSTEM_READONLY;
    return true;
}

richtext::StyleSheet& RichViewControl::styleSheet() {
    // Looked up at each call, so a component added to the form after this control is still found.
    // When the lookup gives nothing, ownSheet_ serves instead.
    auto* component = styleName_.empty() ? nullptr : form().find<StyleSheetComponent>(styleName_);
    return component ? component->sheet() : ownSheet_;
}

void RichViewControl::runReporting(const std::function<void()>& work) { form().runHandler(work); }

}  // namespace jov::widgets
