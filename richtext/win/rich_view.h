// The read-only rich-text view as a Win32 control (class TRichViewEdit in the layout resource).
// The window procedure turns each message into one call of the portable ViewController and carries
// out the actions that come back: capture, focus, scroll bars, the 100-ms auto-scroll timer, the
// cursor, the refusal sound, copying to the clipboard, dragging the selection out, repainting.
// Painting is double-buffered through GdiCanvas; when drawing fails the controller shows "Error: ..."
// instead.
// The single sunken border is the edit control's themed border when the system draws themes.
//
// The view owns its document. Its style sheet is the form's component that the Style setting names,
// looked up when the view is first used (the sheet comes after the view in the layout).
#pragma once
#include <memory>
#include <string>

#include "forms/win/control.h"
#include "forms/win/control_registry.h"
#include "forms/win/system_colors.h"
#include "richtext/document/document.h"
#include "richtext/view/accessible_text.h"
#include "richtext/view/text_range.h"
#include "richtext/view/view_controller.h"
#include "richtext/win/gdi_font_metrics.h"
#include "richtext/win/picture_cache.h"
#include "richtext/win/rich_view_uia.h"

namespace jov::richtext {

class RichView : public forms::Control {
public:
    static constexpr forms::ComponentKind kKind{};
    explicit RichView(const forms::ComponentContext& context);
    ~RichView() override;
    void* castTo(const forms::ComponentKind& kind) override {
        return &kind == &kKind ? this : Control::castTo(kind);
    }

    bool isTabStop() const override { return true; }

    // What loading uses: empty the document, fill it (with the sheet, which loading may extend),
    // then lay it out for the current width, after which the view repaints.
    void clear();
    Document& document() { return document_; }
    StyleSheet& styleSheet();
    void format();

    // A read-only document named by the layout's AccessibleName; its value is the document's text
    // (richtext/win/rich_view_accessibility.cpp).
    bool describeAccessible(forms::AccessibleFacts& facts) const override;
    std::wstring accessibleValue() const override;
    // What UI Automation's Text pattern reads (richtext/win/rich_view_uia.h): the text's ranges over
    // the layout as it is now, the selection's span, the offset under a client point, and where the
    // document's (0, 0) lies in client pixels.
    const std::wstring& accessibleName() const { return accessibleName_; }
    TextRanges textRanges();
    TextSpan selectedSpan();
    size_t textOffsetAt(Point client);
    Point documentOrigin();

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ViewController& controller();
    void apply(const ViewActions& actions);
    void applyScrollBars();
    void onSize();
    void paint();
    void openTheme();
    void paintThemedBorder();
    void copySelection();
    void dragOut();
    bool isDoubleClick(POINT point, DWORD time) const;
    // Keeps the hidden system caret on the caret's line while the view has the focus, so that
    // magnifiers and screen readers follow it, and reports changes of the selection.
    void followCaret();
    void dropCaret();
    const AccessibleText& accessibleText() const;

    std::string styleName_;
    StyleSheet ownSheet_;  // when Style names no sheet of the form
    StyleSheet* sheet_ = nullptr;
    Document document_;
    GdiFontMetrics fonts_;
    PictureCache pictures_;
    forms::SystemColors colors_;
    std::unique_ptr<ViewController> controller_;

    HANDLE theme_ = nullptr;  // the visual style's edit border (an HTHEME), when the system draws themes
    SIZE fullSize_{-1, -1};  // the client area with no scroll bar taken off
    bool applyingBars_ = false;
    bool trackingLeave_ = false;
    // The shared window class sends no double-click messages: the view tells them apart itself.
    bool pressPending_ = false;
    DWORD pressTime_ = 0;
    POINT pressPoint_{};

    std::wstring accessibleName_;
    mutable std::unique_ptr<AccessibleText> accessibleText_;  // made when a client asks, dropped on change
    int caretHeight_ = 0;  // of the system caret while the view has one
    Selection reportedSelection_;
    ViewUiaProvider* uiaProvider_ = nullptr;  // made on the first UI Automation request
};

}  // namespace jov::richtext
