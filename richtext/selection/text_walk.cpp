/*
 * Walks a document's caret stops, words and paragraphs across items. The boundary between two
 * items of a paragraph has two names, the end of one and the start of the next, so the functions
 * first settle on one with forward or backward. unitAfter and unitBefore look past item boundaries
 * but stop at paragraph edges, and the word functions rest on them, so a word may span several
 * items but not two paragraphs.
 */
#include "richtext/selection/text_walk.h"

#include "richtext/document/item_text.h"
#include "richtext/document/text_clusters.h"
#include "richtext/selection/word_chars.h"

namespace jov::richtext {

namespace {

// The Unicode object replacement character, reported for items without text so that each reads as
// a single unit.
constexpr char16_t kObjectChar = 0xFFFC;

size_t itemCount(const Document& d) { return d.items.size(); }

// Caret stops inside an item: list markers have none.
uint32_t stopLength(const Document& d, int32_t item) {
    const Item& it = d.items[size_t(item)];
    if (it.kind == ItemKind::ListMarker) return 0;
    return itemLength(d, it);
}

// False past the last item, so loops can ask about item + 1 without a bounds check.
bool continuesParagraph(const Document& d, int32_t item) {
    return size_t(item) < itemCount(d) && !d.items[size_t(item)].startsParagraph();
}

// In an empty document the result names no existing item, so callers test for that before
// indexing.
TextPos clampPos(const Document& d, TextPos pos) {
    if (d.items.empty()) return {};
    if (pos.item < 0) return {0, 0};
    if (size_t(pos.item) >= itemCount(d)) {
        int32_t last = int32_t(itemCount(d) - 1);
        return {last, stopLength(d, last)};
    }
    if (pos.offset > stopLength(d, pos.item)) pos.offset = stopLength(d, pos.item);
    return pos;
}

// Moves an item's end onto the start of the next item of the same paragraph.
TextPos forward(const Document& d, TextPos pos) {
    // If item 2 has 5 units and item 3 continues its paragraph, {2, 5} becomes {3, 0}. Items of
    // length 0, list markers among them, are passed in the same loop.
    pos = clampPos(d, pos);
    if (d.items.empty()) return pos;
    while (pos.offset >= stopLength(d, pos.item) && continuesParagraph(d, pos.item + 1)) pos = {pos.item + 1, 0};
    return pos;
}

// Moves an item's start onto the end of the previous item of the same paragraph.
TextPos backward(const Document& d, TextPos pos) {
    pos = clampPos(d, pos);
    if (d.items.empty()) return pos;
    // The start of a paragraph stays where it is, so this does not cross into the paragraph
    // before.
    while (pos.offset == 0 && pos.item > 0 && !d.items[size_t(pos.item)].startsParagraph()) {
        --pos.item;
        pos.offset = stopLength(d, pos.item);
    }
    return pos;
}

// The offset must be below the item's length; unitAfter and unitBefore check this first.
char16_t unitAt(const Document& d, int32_t item, uint32_t offset) {
    const Item& it = d.items[size_t(item)];
    return hasText(it) ? itemText(d, it)[offset] : kObjectChar;
}

bool wordAfter(const Document& d, TextPos pos) {
    auto c = unitAfter(d, pos);
    return c && isWordChar(*c);
}

bool wordBefore(const Document& d, TextPos pos) {
    auto c = unitBefore(d, pos);
    return c && isWordChar(*c);
}

// Besides space and tab, covers the no-break space and the ideographic space.
bool spaceChar(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000; }

}  // namespace

std::optional<char16_t> unitAfter(const Document& d, TextPos pos) {
    if (d.items.empty()) return std::nullopt;
    pos = forward(d, pos);
    // After forward, an offset at the item's end means the paragraph has ended, so no value stands
    // for the paragraph's edge.
    if (pos.offset >= stopLength(d, pos.item)) return std::nullopt;
    return unitAt(d, pos.item, pos.offset);
}

std::optional<char16_t> unitBefore(const Document& d, TextPos pos) {
    if (d.items.empty()) return std::nullopt;
    pos = backward(d, pos);
    if (pos.offset == 0) return std::nullopt;
    return unitAt(d, pos.item, pos.offset - 1);
}

TextPos nextStop(const Document& d, TextPos pos) {
    if (d.items.empty()) return {};
    pos = forward(d, pos);
    const uint32_t length = stopLength(d, pos.item);
    if (pos.offset < length) {
        const Item& it = d.items[size_t(pos.item)];
        if (!hasText(it)) return {pos.item, 1};
        // Asking from offset + 1 forces progress: from a cluster boundary the search would
        // otherwise return the same place.
        return {pos.item, uint32_t(clusterEndAtOrAfter(itemText(d, it), pos.offset + 1))};
    }
    // The last stop comes back unchanged, and the cell-crossing moves rely on that to notice the
    // end.
    if (size_t(pos.item) + 1 >= itemCount(d)) return pos;
    // forward also steps over a list marker that opens the paragraph.
    return forward(d, {pos.item + 1, 0});  // the start of the next paragraph
}

TextPos previousStop(const Document& d, TextPos pos) {
    if (d.items.empty()) return {};
    pos = backward(d, pos);
    if (pos.offset > 0) {
        const Item& it = d.items[size_t(pos.item)];
        if (!hasText(it)) return {pos.item, 0};
        // Going back from 5, a cluster covering 3 and 4 is looked up at 4 and gives 3.
        return {pos.item, uint32_t(clusterStartAtOrBefore(itemText(d, it), pos.offset - 1))};
    }
    if (pos.item == 0) return pos;
    return {pos.item - 1, stopLength(d, pos.item - 1)};  // the end of the previous paragraph
}

TextPos documentStart(const Document& d) { return d.items.empty() ? TextPos{} : forward(d, {0, 0}); }

TextPos documentEnd(const Document& d) {
    if (d.items.empty()) return {};
    int32_t last = int32_t(itemCount(d) - 1);
    return {last, stopLength(d, last)};
}

// Prefers the word after the position, then the word before it, then the single cluster after,
// then the one before; an empty paragraph gives an empty range.
DocRange wordAround(const Document& d, TextPos pos) {
    DocRange range;
    pos = clampPos(d, pos);
    range.start = range.end = pos;
    if (d.items.empty()) return range;
    TextPos probe = pos;
    if (!wordAfter(d, probe)) {
        if (wordBefore(d, probe)) {
            // At a word's end the probe steps inside it. In "abc def" at 3, it moves to 2 and the
            // scans below give 0 to 3.
            probe = previousStop(d, probe);
        } else if (unitAfter(d, pos)) {  // a space, a sign or an object: that cluster alone
            range.start = forward(d, pos);
            range.end = nextStop(d, pos);
            return range;
        } else if (unitBefore(d, pos)) {
            range.start = previousStop(d, pos);
            range.end = backward(d, pos);
            return range;
        } else {
            return range;
        }
    }
    // Both scans start from the same probe and end at a paragraph edge at the latest, because no
    // unit is reported beyond it.
    TextPos start = probe;
    while (wordBefore(d, start)) start = previousStop(d, start);
    TextPos end = probe;
    while (wordAfter(d, end)) end = nextStop(d, end);
    // Names the start by the item holding the word's first character, not by the end of the item
    // before.
    range.start = forward(d, start);
    range.end = end;
    return range;
}

// The following character decides; the preceding one is asked only at the end of a paragraph.
bool insideWord(const Document& d, TextPos pos) {
    if (unitAfter(d, pos)) return wordAfter(d, pos);
    return wordBefore(d, pos);
}

TextPos wordStartAtOrBefore(const Document& d, TextPos pos) {
    // Moves only from strictly inside a word; a position at its edge is returned as given.
    if (!(wordBefore(d, pos) && wordAfter(d, pos))) return pos;
    while (wordBefore(d, pos)) pos = previousStop(d, pos);
    return forward(d, pos);
}

TextPos wordEndAtOrAfter(const Document& d, TextPos pos) {
    if (!(wordBefore(d, pos) && wordAfter(d, pos))) return pos;
    while (wordAfter(d, pos)) pos = nextStop(d, pos);
    return pos;
}

// Signs count as starts of their own, one cluster at a time: in "ab, cd" the stops from 0 are 2
// and then 4.
TextPos nextWordStart(const Document& d, TextPos pos) {
    if (d.items.empty()) return {};
    auto c = unitAfter(d, pos);
    // At a paragraph's end the move goes to the next paragraph and skips no spaces there.
    if (!c) return nextStop(d, pos);
    if (isWordChar(*c)) {
        while (wordAfter(d, pos)) pos = nextStop(d, pos);
    } else if (!spaceChar(*c)) {
        pos = nextStop(d, pos);
    }
    while ((c = unitAfter(d, pos)) && spaceChar(*c)) pos = nextStop(d, pos);
    return forward(d, pos);
}

TextPos previousWordStart(const Document& d, TextPos pos) {
    if (d.items.empty()) return {};
    auto c = unitBefore(d, pos);
    if (!c) return previousStop(d, pos);
    while ((c = unitBefore(d, pos)) && spaceChar(*c)) pos = previousStop(d, pos);
    // Only spaces lay before the position, so the move ends at the paragraph's start instead of
    // crossing into the previous one.
    if (!c) return forward(d, pos);
    if (isWordChar(*c)) {
        while (wordBefore(d, pos)) pos = previousStop(d, pos);
    } else {
        // A sign or object is one step: in "ab, cd", going back from 4 skips the space and stops
        // at 2, before the comma.
        pos = previousStop(d, pos);
    }
    return forward(d, pos);
}

DocRange paragraphAround(const Document& d, TextPos pos) {
    DocRange range;
    if (d.items.empty()) return range;
    pos = clampPos(d, pos);
    int32_t first = pos.item;
    while (first > 0 && !d.items[size_t(first)].startsParagraph()) --first;
    int32_t last = pos.item;
    while (continuesParagraph(d, last + 1)) ++last;
    // Puts the start after an opening list marker, which has no caret stop of its own.
    range.start = forward(d, {first, 0});
    range.end = {last, stopLength(d, last)};
    return range;
}

}  // namespace jov::richtext
