// The read-only rich-text view in a Win32 window. The window's owner (a control of the forms layer,
// widgets/win/rich_view_control.h) hands it each message; it turns each into one call of the portable
// ViewController and carries out the actions that come back: capture, focus, scroll bars, the 100-ms
// auto-scroll timer, the cursor, the refusal sound, copying to the clipboard, dragging the selection
// out, repainting. Painting is double-buffered through GdiCanvas; when drawing fails the controller
// shows "Error: ..." instead. The single sunken border is the edit control's themed border when the
// system draws themes.
//
// The view owns its document. Its style sheet is the host's, asked for when the view is first used
// (a form builds the sheet after the view).
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "common/win/system_colors.h"
#include "richtext/document/document.h"
#include "richtext/view/accessible_text.h"
#include "richtext/view/text_range.h"
#include "richtext/view/view_controller.h"
#include "richtext/win/gdi_font_metrics.h"
#include "richtext/win/picture_cache.h"
#include "richtext/win/rich_view_uia.h"

namespace jov::richtext {

// What the view gets from the owner of its window.
class RichViewHost {
public:
    virtual StyleSheet& styleSheet() = 0;
    // Runs work that may throw (copying) and shows its failure to the user.
    virtual void runReporting(const std::function<void()>& work) = 0;
    // What the window does with a message the view leaves alone or passes on.
    virtual LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~RichViewHost() = default;
};

class RichView {
public:
    // `window` is the owner's handle of the window, read as the owner keeps it: null before the
    // window is made and once it is gone.
    RichView(RichViewHost& host, const HWND& window, std::wstring accessibleName);
    ~RichView();
    RichView(const RichView&) = delete;
    RichView& operator=(const RichView&) = delete;

    HWND hwnd() const { return window_; }
    // After the window is made: the themed border follows the visual style.
    void windowCreated() { openTheme(); }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // What loading uses: empty the document, fill it (with the sheet, which loading may extend),
    // then lay it out for the current width, after which the view repaints.
    void clear();
    Document& document() { return document_; }
    StyleSheet& styleSheet();
    void format();

    // For assistive technology the view is a read-only document with a name; its value is the
    // document's text (richtext/win/rich_view_accessibility.cpp).
    std::wstring accessibleValue() const;
    // What UI Automation's Text pattern reads (richtext/win/rich_view_uia.h): the text's ranges over
    // the layout as it is now (made once per layout), the selection's span, the offset under a client point, and where the
    // document's (0, 0) lies in client pixels.
    const std::wstring& accessibleName() const { return accessibleName_; }
    const TextRanges& textRanges();
    TextSpan selectedSpan();
    size_t textOffsetAt(Point client);
    DocPoint documentOrigin();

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

    RichViewHost& host_;
    const HWND& window_;
    StyleSheet* sheet_ = nullptr;
    Document document_;
    GdiFontMetrics fonts_;
    PictureCache pictures_;
    win::SystemColors colors_;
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
    mutable AccessibleLayout accessible_;  // made when a client asks, dropped on change
    int caretHeight_ = 0;  // of the system caret while the view has one
    Selection reportedSelection_;
    ViewUiaProvider* uiaProvider_ = nullptr;  // made on the first UI Automation request
};

}  // namespace jov::richtext
