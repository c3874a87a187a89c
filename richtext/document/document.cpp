/*
 * Builds a document at its end and keeps the items, the shared text buffer and the sorted lists of
 * links and checkpoints in step. Items hold offsets into the buffer, so text is added only through
 * the last item, whose length extendLastText measures up to the buffer's end. Links likewise
 * change only on the last item, which keeps their spans in order for linkOn's binary search.
 */
#include "richtext/document/document.h"

#include "richtext/document/text_clusters.h"

namespace jov::richtext {

void Document::clear() {
    items.clear();
    text.clear();
    pictures.clear();
    tables.clear();
    markers.clear();
    notes.clear();
    linkTargets.clear();
    checkpoints.clear();
    trailingCheckpoint = -1;
    itemCheckpoints_.clear();
    linkSpans_.clear();
    lastMarkerStart_ = 0;
    lastMarkerLength_ = 0;
}

void Document::setCheckpoint(size_t item, int checkpointNo) {
    // Readers place checkpoints in item order: those go to the end.
    if (checkpointNo >= 0 && (itemCheckpoints_.empty() || itemCheckpoints_.back().item < item)) {
        itemCheckpoints_.push_back({uint32_t(item), checkpointNo});
        return;
    }
    // The first entry not below `item`: either its own entry or the place where a new one keeps
    // the list sorted.
    const ItemCheckpoint* at = findCheckpoint(item);
    const bool found = at != itemCheckpoints_.end() && at->item == item;
    if (checkpointNo < 0) {
        if (found) itemCheckpoints_.erase(at);
    } else if (found) {
        itemCheckpoints_[size_t(at - itemCheckpoints_.begin())].checkpointNo = checkpointNo;
    } else {
        itemCheckpoints_.insert(at, {uint32_t(item), checkpointNo});
    }
}

// Needs at least one item, since it works on the last index.
void Document::changeLastLink(int linkNo) {
    const auto item = uint32_t(items.size() - 1);
    if (!linkSpans_.empty() && linkSpans_.back().end > item) {  // set again: take the item out first
        LinkSpan& last = linkSpans_.back();
        // With item 5 last, a span [3, 6) shrinks to [3, 5), while [5, 6) becomes empty and is
        // erased.
        last.end = item;
        if (last.end == last.first) linkSpans_.erase(linkSpans_.end() - 1);
    }
    if (linkNo < 0) return;
    // Neighbouring items with the same link share one span, so a long hyperlink of many items
    // costs a single entry.
    if (!linkSpans_.empty() && linkSpans_.back().end == item && linkSpans_.back().linkNo == linkNo) {
        linkSpans_.back().end = item + 1;
    } else {
        linkSpans_.push_back({item, item + 1, linkNo});
    }
}

void Document::appendText(std::u16string_view run, int styleNo, int paraNo, bool newParagraph, int linkNo) {
    if (!newParagraph && !items.empty()) {
        // Joining also requires that the item end where the text does, because extendLastText
        // would otherwise count foreign text as part of it.
        const Item& last = std::as_const(items).back();
        if (last.kind == ItemKind::Text && last.styleNo == styleNo && last.paraNo == paraNo &&
            linkOn(items.size() - 1) == linkNo && last.textStart + last.textLength == text.size()) {
            extendLastText(run);
            return;
        }
    }
    Item item;
    item.kind = ItemKind::Text;
    item.flags = newParagraph ? kNewParagraph : 0;
    item.styleNo = styleNo;
    item.paraNo = paraNo;
    item.textStart = uint32_t(text.size());
    items.push_back(item);
    // The link is set before the text goes in, because extendLastText passes the last item's link
    // on to the pieces it splits off.
    setLastLink(linkNo);
    extendLastText(run);
}

void Document::extendLastText(std::u16string_view run) {
    text.append(run);
    const std::u16string_view all(text);
    // Each round fixes the length of the last item and, if text is left over, adds an item for the
    // rest. Where the cuts fall on cluster starts, 2 * kMaxItemText + 10 units in a fresh item end
    // as three items, the last with 10.
    for (;;) {
        Item& last = items.back();
        const size_t length = all.size() - last.textStart;
        if (length <= kMaxItemText) {
            last.textLength = uint16_t(length);
            return;
        }
        // One unit more than fits, so that the search can see whether a cluster starts exactly at
        // kMaxItemText.
        const std::u16string_view itemText = all.substr(last.textStart, kMaxItemText + 1);
        size_t cut = clusterStartAtOrBefore(itemText, kMaxItemText);
        // A cluster that fills the whole item has to be cut inside; the cut moves back one unit if
        // it would part a surrogate pair.
        if (cut == 0) cut = kMaxItemText - (isLowSurrogate(itemText[kMaxItemText]) ? 1 : 0);  // one endless cluster
        last.textLength = uint16_t(cut);
        Item next = last;
        next.flags = 0;
        next.textStart = uint32_t(last.textStart + cut);
        next.textLength = 0;
        // Looked up before the push, while the last index still means the item being split.
        const int linkNo = linkOn(items.size() - 1);
        items.push_back(next);
        setLastLink(linkNo);
    }
}

void Document::replaceTextTail(size_t from, std::u16string_view tail) {
    // The last item's length is out of date after the resize until extendLastText measures it
    // again, even for an empty tail.
    text.resize(from);
    extendLastText(tail);
}

std::u16string Document::takeLastItems(size_t first, std::vector<Item>& taken) {
    const size_t textStart = items[first].textStart;
    std::u16string removed = text.substr(textStart);
    taken.clear();
    for (size_t i = first; i < items.size(); ++i) taken.push_back(items[i]);
    text.resize(textStart);
    items.truncate(first);
    while (!linkSpans_.empty() && linkSpans_.back().first >= first) linkSpans_.erase(linkSpans_.end() - 1);
    // The last span left may reach past the cut: [2, 9) with `first` 5 becomes [2, 5).
    if (!linkSpans_.empty()) linkSpans_.back().end = std::min(linkSpans_.back().end, uint32_t(first));
    return removed;
}

Item& Document::appendItem(ItemKind kind, int styleNo, int paraNo, bool newParagraph, int32_t payload) {
    Item item;
    item.kind = kind;
    item.flags = newParagraph ? kNewParagraph : 0;
    item.styleNo = styleNo;
    item.paraNo = paraNo;
    item.payload = payload;
    // Starting at the text's end lets extendLastText give the item text afterwards, as for a note
    // reference.
    item.textStart = uint32_t(text.size());
    items.push_back(item);
    return items.back();
}

Item& Document::appendMarker(const ListMarkerInfo& marker, std::u16string_view shown, int styleNo, int paraNo,
                             bool newParagraph) {
    shown = shown.substr(0, kMaxItemText);
    markers.push_back(marker);
    Item& item = appendItem(ItemKind::ListMarker, styleNo, paraNo, newParagraph, int32_t(markers.size() - 1));
    const std::u16string_view all(text);
    // The remembered range may lie past the end or hold other text if the buffer was shortened
    // since, so both are checked before sharing. A second bullet points at the first one's text;
    // "2." after "1." is appended.
    if (lastMarkerLength_ == shown.size() && size_t(lastMarkerStart_) + lastMarkerLength_ <= all.size() &&
        all.substr(lastMarkerStart_, lastMarkerLength_) == shown) {
        item.textStart = lastMarkerStart_;
    } else {
        text.append(shown);
    }
    item.textLength = uint16_t(shown.size());
    lastMarkerStart_ = item.textStart;
    lastMarkerLength_ = item.textLength;
    return item;
}

}  // namespace jov::richtext
