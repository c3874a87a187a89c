// The introduction view for assistive technology: what it answers (a read-only document whose value
// is the text that copying the whole document gives), the hidden system caret that magnifiers and
// screen readers follow, and the event that tells them the selection has changed.
#include <oleacc.h>

#include "forms/win/wide_string.h"
#include "richtext/win/rich_view.h"

namespace jov::richtext {
namespace {

constexpr DWORD kEventObjectTextSelectionChanged = 0x8014;  // EVENT_OBJECT_TEXTSELECTIONCHANGED

}  // namespace

bool RichView::describeAccessible(forms::AccessibleFacts& facts) const {
    facts.name = accessibleName_;
    facts.role = ROLE_SYSTEM_DOCUMENT;
    facts.state = STATE_SYSTEM_READONLY;
    return true;
}

std::wstring RichView::accessibleValue() const {
    if (!accessibleText_) accessibleText_ = std::make_unique<AccessibleText>(document_);
    return forms::toWide(accessibleText_->text());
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
    forms::notifyAccessible(hwnd(), kEventObjectTextSelectionChanged);
}

void RichView::dropCaret() {
    if (caretHeight_ > 0) DestroyCaret();
    caretHeight_ = 0;
}

}  // namespace jov::richtext
