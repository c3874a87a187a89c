#include "richtext/document/item_list.h"

#include <bit>
#include <utility>

namespace jov::richtext {

namespace {

bool isEmptyParagraph(const Item& item) {
    return item.kind == ItemKind::Text && item.textLength == 0 && item.startsParagraph();
}

// Packing gains little past this many shapes a block (a shape takes twice a packed item's room),
// and a shape's number must fit beside the flags.
constexpr size_t kMaxShapes = ItemBlock::kSize / 4;
constexpr uint16_t kNoShape = UINT16_MAX;
static_assert((kNewParagraph | kPageBreakBefore) < 4, "an item's flags take two bits of a packed item");
static_assert(kMaxShapes < (1 << 14));

}  // namespace

void ItemBlock::pack() {
    if (!open_) return;
    auto packed = std::make_unique<Packed>();
    packed->items.reset(new PackedItem[kSize]);
    // Shapes are found through an open-addressed table of their numbers. A block whose shapes
    // collide too often stays open, so that packing takes a bounded time an item.
    constexpr size_t kTableSize = kMaxShapes * 2, kMaxProbes = 32;
    std::vector<uint16_t> table(kTableSize, kNoShape);
    for (size_t at = 0; at < kSize; ++at) {
        const Item& item = open_[at];
        const Shape shape{item.kind, item.styleNo, item.paraNo, item.payload};
        uint32_t hash = uint32_t(shape.styleNo) * 0x9E3779B1u ^ uint32_t(shape.paraNo) * 0x85EBCA77u ^
                        uint32_t(shape.payload) * 0xC2B2AE3Du ^ uint32_t(shape.kind);
        hash ^= hash >> 15;
        size_t probes = 0, h = hash & (kTableSize - 1);
        while (table[h] != kNoShape && !(packed->shapes[table[h]] == shape)) {
            if (++probes == kMaxProbes) return;
            h = (h + 1) & (kTableSize - 1);
        }
        if (table[h] == kNoShape) {
            if (packed->shapes.size() == kMaxShapes) return;  // too varied to gain
            table[h] = uint16_t(packed->shapes.size());
            packed->shapes.push_back(shape);
        }
        packed->items[at] = {item.textStart, item.textLength, uint16_t(table[h] << 2 | (item.flags & 3))};
    }
    packed->shapes.shrink_to_fit();
    packed_ = std::move(packed);
    open_.reset();
}

void ItemBlock::unpack() {
    if (open_) return;
    std::unique_ptr<Item[]> open(new Item[kSize]);
    for (size_t at = 0; at < kSize; ++at) open[at] = packed_->get(at);
    open_ = std::move(open);
    packed_.reset();
}

void ItemBlock::setParaNo(size_t from, size_t to, int32_t paraNo) {
    if (packed_) {
        std::vector<Shape>& shapes = packed_->shapes;
        if (from == 0 && to == kSize) {
            for (Shape& shape : shapes) shape.paraNo = paraNo;
            return;
        }
        // Part of the block: its items take new shapes, one for each shape they had.
        std::vector<uint16_t> moved(shapes.size(), kNoShape);
        for (size_t at = from; at < to; ++at) {
            uint16_t& shapeAndFlags = packed_->items[at].shapeAndFlags;
            const size_t was = shapeAndFlags >> 2;
            if (shapes[was].paraNo == paraNo) continue;
            if (moved[was] == kNoShape) {
                if (shapes.size() == kMaxShapes) {
                    unpack();
                    break;
                }
                moved[was] = uint16_t(shapes.size());
                Shape shape = shapes[was];
                shape.paraNo = paraNo;
                shapes.push_back(shape);
            }
            shapeAndFlags = uint16_t(moved[was] << 2 | (shapeAndFlags & 3));
        }
        if (packed_) return;
    }
    for (size_t at = from; at < to; ++at) open_[at].paraNo = paraNo;
}

const ItemList::Run* ItemList::runOf(size_t i) const {
    if (!hasRuns()) return nullptr;
    const std::vector<Run>& runs = extra_->runs;
    if (i >= runs.back().first) return &runs.back();  // readers and editors work at the end
    if (i < runs.front().first) return nullptr;
    // A walk through the items finds the run it found last, or the next one.
    size_t& last = extra_->lastRun;
    for (const size_t at : {last, last + 1}) {
        if (at + 1 < runs.size() && runs[at].first <= i && i < runs[at + 1].first) {
            last = at;
            return &runs[at];
        }
    }
    auto after = std::upper_bound(runs.begin(), runs.end(), i,
                                  [](size_t wanted, const Run& run) { return wanted < run.first; });
    last = size_t(after - runs.begin()) - 1;
    return &*(after - 1);
}

size_t ItemList::slotAmongRuns(size_t i) const {
    const Run* run = runOf(i);
    if (!run) return i;
    const size_t end = size_t(run->first) + run->count;
    return i < end ? run->held : run->held + 1 + (i - end);
}

void ItemList::setParaNo(size_t first, int32_t paraNo) {
    if (first >= size_) return;
    if (hasRuns()) {
        const Run& last = extra_->runs.back();
        if (first < size_t(last.first) + last.count) {  // not the reader's case: its last paragraph is open
            for (size_t i = first; i < size_; ++i) edit(i).paraNo = paraNo;
            return;
        }
    }
    const size_t from = first - (size_ - stored_);
    if (from + kBlockSize >= stored_) {  // a paragraph of less than a block: its slots are open
        for (size_t s = from; s < stored_; ++s) openSlot(s).paraNo = paraNo;
        return;
    }
    for (size_t s = from; s < std::min<size_t>(stored_, kBlockSize); ++s) first_[s].paraNo = paraNo;
    for (size_t s = std::max(from, kBlockSize); s < stored_;) {
        const size_t blockStart = s & ~(kBlockSize - 1);
        const size_t end = std::min<size_t>(stored_, blockStart + kBlockSize);
        extra_->blocks[(s >> kBlockShift) - 1].setParaNo(s - blockStart, end - blockStart, paraNo);
        s = end;
    }
}

void ItemList::pushSlot(const Item& item) {
    const Item copy = item;  // `item` may lie in the slots that move
    if (stored_ < kBlockSize) {
        if (stored_ == 0 || std::has_single_bit(stored_)) {
            const size_t capacity = stored_ ? size_t(stored_) * 2 : 1;
            std::unique_ptr<Item[]> grown(new Item[capacity]);
            std::copy(first_.get(), first_.get() + stored_, grown.get());
            first_ = std::move(grown);
        }
    } else if ((stored_ & (kBlockSize - 1)) == 0) {
        std::vector<ItemBlock>& blocks = extra().blocks;
        blocks.emplace_back();
        // Edits reach back no further than the last paragraph, and its items' style is set in
        // packed blocks too.
        if (blocks.size() >= 3) blocks[blocks.size() - 3].pack();
    }
    ++stored_;
    editSlot(stored_ - 1) = copy;
}

void ItemList::popSlot() {
    --stored_;
    if (stored_ >= kBlockSize && (stored_ & (kBlockSize - 1)) == 0) {
        extra_->blocks.pop_back();
        if (!extra_->blocks.empty()) extra_->blocks.back().unpack();  // the last block stays open
    }
}

// Puts `count` copies of slot `at - 1` at slot `at`, moving the later ones along (rare: parting a run).
void ItemList::insertCopies(size_t at, size_t count) {
    for (size_t n = 0; n < count; ++n) pushSlot(slotValue(stored_ - 1));
    for (size_t s = stored_ - 1; s >= at + count; --s) editSlot(s) = slotValue(s - count);
    for (size_t s = at; s < at + count; ++s) editSlot(s) = slotValue(at - 1);
    for (Run& run : extra_->runs)
        if (run.held >= at) run.held += uint32_t(count);
}

Item& ItemList::editAmongRuns(size_t i) {
    const Run* found = runOf(i);
    if (!found || i >= size_t(found->first) + found->count) return editSlot(storedIndex(i));
    std::vector<Run>& runs = extra_->runs;
    const auto index = found - runs.data();
    const Run run = *found;
    const size_t before = i - run.first, after = run.count - before - 1;
    // The run becomes up to three: the paragraphs before i, i on its own, the paragraphs after it.
    const size_t own = run.held + (before ? 1 : 0);
    insertCopies(run.held + 1, (before ? 1 : 0) + (after ? 1 : 0));
    runs.erase(runs.begin() + index);
    if (after > 1) runs.insert(runs.begin() + index, {uint32_t(i + 1), uint32_t(after), uint32_t(own + 1)});
    if (before > 1) runs.insert(runs.begin() + index, {run.first, uint32_t(before), run.held});
    return editSlot(own);
}

void ItemList::joinLastParagraph() {
    if (stored_ < 2) return;
    const Item& last = openSlot(stored_ - 1);  // the last two slots lie in open blocks (opened after a cut)
    if (!isEmptyParagraph(last) || !(openSlot(stored_ - 2) == last)) return;
    std::vector<Run>& runs = extra().runs;
    if (!runs.empty() && runs.back().held == stored_ - 1) return;  // the last is a run already
    if (!runs.empty() && runs.back().held == stored_ - 2) {
        ++runs.back().count;
    } else {
        runs.push_back({size_ - 2, 2, stored_ - 2});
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
    if (hasRuns()) {
        std::vector<Run>& runs = extra_->runs;
        while (!runs.empty() && runs.back().first >= count) runs.pop_back();
        if (!runs.empty()) {
            Run& run = runs.back();
            run.count = std::min<uint32_t>(run.count, uint32_t(count - run.first));
            if (run.count < 2) runs.pop_back();
        }
    }
    while (stored_ > keep) popSlot();
    size_ = uint32_t(count);
}

void ItemList::clear() {
    first_.reset();
    extra_.reset();
    stored_ = size_ = 0;
}

void ItemList::reserve(size_t count) {
    if (count > kBlockSize) extra().blocks.reserve(count / kBlockSize);
}

}  // namespace jov::richtext
