/*
 * Gives the form builder factories for the view and its style sheet, and later fills the view with
 * the introduction. The sheet gets its designed styles as soon as its component is created, while
 * the text arrives only when loadIntroduction is called.
 */
#include "intro/win/introduction_view.h"

#include <memory>

#include "intro/introduction_loader.h"
#include "intro/reading_properties.h"
#include "intro/style_sheet_content.h"
#include "intro/win/file_loader.h"
#include "richtext/encoding/system_code_page.h"
#include "widgets/win/style_sheet_component.h"

namespace jov::intro {

void registerIntroductionView(forms::ControlRegistry& registry) {
    registry.add("TRichViewEdit", [](const forms::ComponentContext& context) -> std::unique_ptr<forms::Component> {
        return std::make_unique<widgets::RichViewControl>(context);
    });
    registry.add("TRVStyle", [](const forms::ComponentContext& context) -> std::unique_ptr<forms::Component> {
        auto component = std::make_unique<widgets::StyleSheetComponent>(context.form, context.layout);
        fillStyleSheet(context.layout, component->sheet());  // a setting it cannot use keeps its default
        return component;
    });
}

void loadIntroduction(widgets::RichViewControl& control, std::u16string_view programFolder) {
    richtext::RichView& view = control.view();
    view.clear();
    // Appends straight into the view's own document and style sheet, so styles added by the loader
    // stay in that sheet when the document is cleared.
    appendIntroduction(programFolder, Win32FileBytesSource(), view.document(), view.styleSheet(),
                       readSettingsFrom(control.layout()), richtext::systemCodePageConverter());
    // The items went into the document directly, so the layout is made once they are all there,
    // whatever the append returned.
    view.format();
}

}  // namespace jov::intro
