// The item list: items kept as runs of alike empty paragraphs and in blocks, packed or open, read
// as every item on its own through every edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "richtext/document/item_list.h"

namespace jov::richtext {
namespace {

Item emptyParagraph(int styleNo) {
    Item item;
    item.flags = kNewParagraph;
    item.styleNo = styleNo;
    return item;
}

void expectSameItems(const ItemList& list, const std::vector<Item>& model) {
    ASSERT_EQ(list.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) ASSERT_TRUE(list[i] == model[i]) << "item " << i;
    size_t i = 0;
    for (const Item& item : list) ASSERT_TRUE(item == model[i++]) << "item " << i - 1;
}

// Random edits of every kind the document makes, on the list and on a plain vector beside it:
// appends (alike empty paragraphs, which join, and others, which part them), edits anywhere (in a
// run's middle, first or last paragraph), cuts and edits of the last item, over several blocks.
TEST(DocumentItemList, ReadsAsAPlainListOfItemsThroughEveryEdit) {
    ItemList list;
    std::vector<Item> model;
    uint32_t state = 2463534242u;
    auto below = [&state](size_t n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return size_t(state % uint32_t(n));
    };
    auto push = [&](const Item& item) {
        list.push_back(item);
        model.push_back(item);
    };
    for (int step = 1; step <= 40000; ++step) {
        switch (below(32)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            Item text = emptyParagraph(0);
            text.textLength = 3;
            text.flags = below(2) ? kNewParagraph : 0;
            push(text);
            break;
        }
        case 4:
            if (!model.empty()) {
                const size_t i = below(model.size());
                list.edit(i).paraNo = model[i].paraNo = step;
            }
            break;
        case 5:
            if (!model.empty()) list.back().payload = model.back().payload = step;
            break;
        case 6:
            if (below(16) == 0) {
                const size_t keep = model.size() - below(std::min<size_t>(model.size(), 100) + 1);
                list.truncate(keep);
                model.resize(keep);
            }
            break;
        default: push(emptyParagraph(below(4) == 0 ? 1 : 0)); break;
        }
        if (step % 5000 == 0) expectSameItems(list, model);
    }
    expectSameItems(list, model);
    EXPECT_GT(list.itemsHeld(), size_t(8192));  // more than one block
    EXPECT_LT(list.itemsHeld(), model.size());  // runs joined

    // A long paragraph of one-letter runs in two styles: the blocks it leaves behind are packed,
    // and its style, set when it ends, reaches into them, from the middle of a packed block on.
    const size_t paragraphStart = model.size() + 5000;
    for (size_t n = 0; n < 5 * 8192; ++n) {
        Item letter;
        letter.styleNo = int(n % 2);
        letter.textStart = uint32_t(n);
        letter.textLength = 1;
        letter.flags = model.size() == paragraphStart ? kNewParagraph : 0;
        push(letter);
    }
    EXPECT_GE(list.blocksPacked(), size_t(2));
    const size_t packedBefore = list.blocksPacked();
    list.setParaNo(paragraphStart, 7);
    for (size_t i = paragraphStart; i < model.size(); ++i) model[i].paraNo = 7;
    expectSameItems(list, model);
    list.changeEach([](Item& item) { item.styleNo += 10; });
    for (Item& item : model) item.styleNo += 10;
    expectSameItems(list, model);
    EXPECT_EQ(list.blocksPacked(), packedBefore);
    // Edits and cuts open what they reach.
    list.edit(paragraphStart + 1).payload = model[paragraphStart + 1].payload = 3;
    list.truncate(paragraphStart + 2);
    model.resize(paragraphStart + 2);
    expectSameItems(list, model);
    list.back().payload = model.back().payload = 4;
    expectSameItems(list, model);
}

}  // namespace
}  // namespace jov::richtext
