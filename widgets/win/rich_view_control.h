// The rich-text view as a control of a form (class TRichViewEdit in the layout resource): the window,
// its settings (Style, BorderStyle, AccessibleName, TabOrder) and its place in the form; the view
// itself (richtext/win/rich_view.h) handles the messages. Its style sheet is the form's component
// that Style names, else a sheet of its own.
#pragma once
#include <string>

#include "forms/win/control.h"
#include "forms/win/control_registry.h"
#include "richtext/win/rich_view.h"

namespace jov::widgets {

class RichViewControl : public forms::Control, private richtext::RichViewHost {
public:
    static constexpr forms::ComponentKind kKind{};
    explicit RichViewControl(const forms::ComponentContext& context);
    void* castTo(const forms::ComponentKind& kind) override {
        return &kind == &kKind ? this : Control::castTo(kind);
    }

    richtext::RichView& view() { return view_; }
    bool isTabStop() const override { return true; }
    bool describeAccessible(forms::AccessibleFacts& facts) const override;
    std::wstring accessibleValue() const override { return view_.accessibleValue(); }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return view_.handleMessage(message, wParam, lParam);
    }

private:
    richtext::StyleSheet& styleSheet() override;
    void runReporting(const std::function<void()>& work) override;
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override {
        return Control::handleMessage(message, wParam, lParam);
    }

    std::string styleName_;
    richtext::StyleSheet ownSheet_;  // when Style names no sheet of the form
    richtext::RichView view_;  // last: it goes first, while the window and the sheet are still there
};

}  // namespace jov::widgets
