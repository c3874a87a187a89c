#include "richtext/document/document.h"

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
            text.append(run);
            last.textLength += uint32_t(run.size());
            return;
        }
    }
    Item item;
    item.kind = ItemKind::Text;
    item.flags = newParagraph ? kNewParagraph : 0;
    item.styleNo = styleNo;
    item.paraNo = paraNo;
    item.textStart = uint32_t(text.size());
    item.textLength = uint32_t(run.size());
    item.linkNo = linkNo;
    text.append(run);
    items.push_back(item);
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

}  // namespace jov::richtext
