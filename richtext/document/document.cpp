#include "richtext/document/document.h"

#include <utility>

#include "richtext/document/text_clusters.h"

namespace jov::richtext {

namespace {

bool isEmptyParagraph(const Item& item) {
    return item.kind == ItemKind::Text && item.textLength == 0 && item.startsParagraph();
}

}  // namespace

const ItemList::Run* ItemList::runOf(size_t i) const {
    if (runs_.empty()) return nullptr;
    if (i >= runs_.back().first) return &runs_.back();  // readers and editors work at the end
    const Run* after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                        [](size_t wanted, const Run& run) { return wanted < run.first; });
    return after == runs_.begin() ? nullptr : after - 1;
}

size_t ItemList::slotAmongRuns(size_t i) const {
    const Run* run = runOf(i);
    if (!run) return i;
    const size_t end = size_t(run->first) + run->count;
    return i < end ? run->held : run->held + 1 + (i - end);
}

void ItemList::pushSlot(const Item& item) {
    if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
        blocks_.emplace_back();
        if (blocks_.size() > 1) blocks_.back().reserve(kBlockSize);
    }
    blocks_.back().push_back(item);
    ++stored_;
}

void ItemList::popSlot() {
    blocks_.back().pop_back();
    if (blocks_.back().empty()) blocks_.pop_back();
    --stored_;
}

// Puts `count` copies of slot `at - 1` at slot `at`, moving the later ones along (rare: parting a run).
void ItemList::insertCopies(size_t at, size_t count) {
    for (size_t n = 0; n < count; ++n) pushSlot(slot(stored_ - 1));
    for (size_t s = stored_ - 1; s >= at + count; --s) slot(s) = slot(s - count);
    for (size_t s = at; s < at + count; ++s) slot(s) = slot(at - 1);
    for (Run& run : runs_)
        if (run.held >= at) run.held += uint32_t(count);
}

Item& ItemList::edit(size_t i) {
    const Run* found = runOf(i);
    if (!found || i >= size_t(found->first) + found->count) return slot(storedIndex(i));
    const size_t index = size_t(found - runs_.begin());
    const Run run = *found;
    const size_t before = i - run.first, after = run.count - before - 1;
    // The run becomes up to three: the paragraphs before i, i on its own, the paragraphs after it.
    const size_t own = run.held + (before ? 1 : 0);
    insertCopies(run.held + 1, (before ? 1 : 0) + (after ? 1 : 0));
    runs_.erase(runs_.begin() + index);
    size_t at = index;
    if (after > 1) runs_.insert(runs_.begin() + at, {uint32_t(i + 1), uint32_t(after), uint32_t(own + 1)});
    if (before > 1) runs_.insert(runs_.begin() + at, {run.first, uint32_t(before), run.held});
    return slot(own);
}

void ItemList::joinLastParagraph() {
    if (stored_ < 2) return;
    const Item& last = slot(stored_ - 1);
    if (!isEmptyParagraph(last) || !(slot(stored_ - 2) == last)) return;
    if (!runs_.empty() && runs_.back().held == stored_ - 1) return;  // the last is a run already
    if (!runs_.empty() && runs_.back().held == stored_ - 2) {
        ++runs_.back().count;
    } else {
        runs_.push_back({uint32_t(size_ - 2), 2, uint32_t(stored_ - 2)});
    }
    popSlot();
}

void ItemList::push_back(const Item& item) {
    if (item.startsParagraph()) joinLastParagraph();
    pushSlot(item);
    ++size_;
}

void ItemList::truncate(size_t count) {
    if (count >= size_) return;
    if (count == 0) {
        clear();
        return;
    }
    const size_t keep = storedIndex(count - 1) + 1;
    while (!runs_.empty() && runs_.back().first >= count) runs_.erase(runs_.end() - 1);
    if (!runs_.empty()) {
        Run& run = runs_.back();
        run.count = std::min<uint32_t>(run.count, uint32_t(count - run.first));
        if (run.count < 2) runs_.erase(runs_.end() - 1);
    }
    while (stored_ > keep) popSlot();
    size_ = count;
}

void ItemList::clear() {
    blocks_.clear();
    runs_.clear();
    stored_ = size_ = 0;
}

void ItemList::reserve(size_t count) {
    if (blocks_.empty()) blocks_.emplace_back();
    if (blocks_.size() == 1) blocks_.front().reserve(std::min(count, kBlockSize));
    blocks_.reserve(count / kBlockSize + 1);
}

size_t ItemList::capacity() const {
    // Counted as indexed: a run's paragraphs take no slots.
    if (blocks_.empty()) return size_ - stored_;
    return (blocks_.size() - 1) * kBlockSize + blocks_.back().capacity() + (size_ - stored_);
}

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
        const Item& last = std::as_const(items).back();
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
    const size_t textStart = items[first].textStart;
    std::u16string removed = text.substr(textStart);
    taken.clear();
    for (size_t i = first; i < items.size(); ++i) taken.push_back(items[i]);
    text.resize(textStart);
    items.truncate(first);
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
