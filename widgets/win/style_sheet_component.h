// The style sheet as an object of a form (class TRVStyle in the layout resource): it owns the
// sheet that views name in their Style setting. What the sheet starts with is filled in by whoever
// builds the component; the view only reads the sheet, and loading appends to it.
#pragma once
#include "forms/win/control.h"
#include "richtext/style/style_sheet.h"

namespace jov::widgets {

class StyleSheetComponent : public forms::Component {
public:
    static constexpr forms::ComponentKind kKind{};
    using Component::Component;
    void* castTo(const forms::ComponentKind& kind) override {
        return &kind == &kKind ? this : Component::castTo(kind);
    }
    richtext::StyleSheet& sheet() { return sheet_; }

private:
    richtext::StyleSheet sheet_;
};

}  // namespace jov::widgets
