// The introduction view for assistive technology: what it answers (a read-only document whose value
// is the text that copying the whole document gives, and what UI Automation's Text pattern reads),
// the hidden system caret that magnifiers and screen readers follow, and the events that tell them
// the selection has changed.
#include "common/win/wide_string.h"
#include "richtext/win/rich_view.h"

namespace jov::richtext {
namespace {

constexpr DWORD kEventObjectTextSelectionChanged = 0x8014;  // EVENT_OBJECT_TEXTSELECTIONCHANGED

}  // namespace

const AccessibleText& RichView::accessibleText() const { return accessible_.text(document_); }

std::wstring RichView::accessibleValue() const { return win::toWide(accessibleText().text()); }

const TextRanges& RichView::textRanges() {
    ViewController& view = controller();
    return accessible_.ranges(document_, view.layouter(), view.displayList());
}

TextSpan RichView::selectedSpan() { return accessibleText().spanOf(controller().selectionRange()); }

size_t RichView::textOffsetAt(Point client) { return accessibleText().offsetOf(controller().pointInfo(client).position); }

DocPoint RichView::documentOrigin() {
    const DocPoint scroll = controller().scrollPosition();
    return {-scroll.x, -scroll.y};
}

void RichView::followCaret() {
    if (!hwnd() || !controller_) return;
    if (GetFocus() == hwnd()) {
        const Rect caret = controller_->caretClientRect();
        const int height = caret.empty() ? 0 : caret.height();
        if (height != caretHeight_) {
            // Created, never shown: the caret stays hidden, as the view draws none.
            if (height > 0 ? CreateCaret(hwnd(), nullptr, 1, height) : DestroyCaret()) caretHeight_ = height;
        }
        if (caretHeight_ > 0) SetCaretPos(caret.left, caret.top);
    }
    const Selection& selection = controller_->selection();
    if (selection.anchor == reportedSelection_.anchor && selection.caret == reportedSelection_.caret) return;
    reportedSelection_ = selection;
    NotifyWinEvent(kEventObjectTextSelectionChanged, hwnd(), OBJID_CLIENT, CHILDID_SELF);
    notifyUiaSelectionChanged(uiaProvider_);
}

void RichView::dropCaret() {
    if (caretHeight_ > 0) DestroyCaret();
    caretHeight_ = 0;
}

}  // namespace jov::richtext
