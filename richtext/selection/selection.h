// The view's selection: an anchor where it began and the caret where it ends (the hidden caret).
// When the two lie in different documents (one inside a table cell), the selection covers the
// outermost table that separates them as a whole item of the common document.
#pragma once
#include "richtext/selection/position.h"

namespace jov::richtext {

// The range between anchor and caret, ordered, in the deepest document holding both.
DocRange selectionRange(const Position& anchor, const Position& caret);

// True when the unit that starts at `unit` lies inside `range`.
bool rangeContains(const DocRange& range, const Position& unit);

struct Selection {
    Position anchor, caret;

    DocRange range() const { return selectionRange(anchor, caret); }
    bool empty() const { return range().empty(); }
    bool contains(const Position& unit) const { return rangeContains(range(), unit); }
    void collapseTo(const Position& p) { anchor = caret = p; }
};

}  // namespace jov::richtext
