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
    lastMarkerStart_ = 0;
    lastMarkerLength_ = 0;
}

void Document::setCheckpoint(size_t item, int checkpointNo) {
    // Readers place checkpoints in item order: those go to the end.
    if (checkpointNo >= 0 && (itemCheckpoints_.empty() || itemCheckpoints_.back().item < item)) {
        itemCheckpoints_.push_back({uint32_t(item), checkpointNo});
        return;
    }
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

void Document::appendText(std::u16string_view run, int styleNo, int paraNo, bool newParagraph, int linkNo) {
    if (!newParagraph && !items.empty()) {
        Item& last = items.back();
        if (last.kind == ItemKind::Text && last.styleNo == styleNo && last.paraNo == paraNo &&
            last.linkNo == linkNo && last.textStart + last.textLength == text.size()) {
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
    item.linkNo = linkNo;
    items.push_back(item);
    extendLastText(run);
}

void Document::extendLastText(std::u16string_view run) {
    text.append(run);
    const std::u16string_view all(text);
    for (;;) {
        Item& last = items.back();
        const size_t length = all.size() - last.textStart;
        if (length <= kMaxItemText) {
            last.textLength = uint16_t(length);
            return;
        }
        const std::u16string_view itemText = all.substr(last.textStart, kMaxItemText + 1);
        size_t cut = clusterStartAtOrBefore(itemText, kMaxItemText);
        if (cut == 0) cut = kMaxItemText - (isLowSurrogate(itemText[kMaxItemText]) ? 1 : 0);  // one endless cluster
        last.textLength = uint16_t(cut);
        Item next = last;
        next.flags = 0;
        next.textStart = uint32_t(last.textStart + cut);
        next.textLength = 0;
        items.push_back(next);
    }
}

void Document::replaceTextTail(size_t from, std::u16string_view tail) {
    text.resize(from);
    extendLastText(tail);
}

std::u16string Document::takeLastItems(size_t first, std::vector<Item>& taken) {
    const auto from = items.begin() + std::ptrdiff_t(first);
    const size_t textStart = from->textStart;
    std::u16string removed = text.substr(textStart);
    taken.assign(from, items.end());
    text.resize(textStart);
    items.erase(from, items.end());
    return removed;
}

Item& Document::appendItem(ItemKind kind, int styleNo, int paraNo, bool newParagraph, int32_t payload) {
    Item item;
    item.kind = kind;
    item.flags = newParagraph ? kNewParagraph : 0;
    item.styleNo = styleNo;
    item.paraNo = paraNo;
    item.payload = payload;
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
