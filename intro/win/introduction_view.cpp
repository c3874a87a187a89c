#include "intro/win/introduction_view.h"

#include <memory>

#include "intro/introduction_loader.h"
#include "intro/read_settings.h"
#include "intro/style_sheet_content.h"
#include "intro/win/file_loader.h"
#include "richtext/encoding/system_code_page.h"
#include "richtext/win/style_sheet_component.h"

namespace jov::intro {

void registerIntroductionView(forms::ControlRegistry& registry) {
    registry.add("TRichViewEdit", [](const forms::ComponentContext& context) {
        return std::make_unique<richtext::RichView>(context);
    });
    registry.add("TRVStyle", [](const forms::ComponentContext& context) {
        auto component = std::make_unique<richtext::StyleSheetComponent>(context.form, context.layout);
        fillStyleSheet(context.layout, component->sheet());  // a setting it cannot use keeps its default
        return component;
    });
}

void loadIntroduction(richtext::RichView& view, std::u16string_view programFolder) {
    view.clear();
    appendIntroduction(programFolder, Win32FileBytesSource(), view.document(), view.styleSheet(),
                       readSettingsFrom(view.layout()), richtext::systemCodePageConverter());
    view.format();
}

}  // namespace jov::intro
