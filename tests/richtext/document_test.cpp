// The document's own bookkeeping: checkpoints kept beside the items, by item index.
#include <gtest/gtest.h>

#include "richtext/document/document.h"

namespace jov::richtext {
namespace {

std::vector<int> checkpointsOf(const Document& doc) {
    std::vector<int> found;
    for (size_t i = 0; i < doc.items.size(); ++i) found.push_back(doc.checkpointOn(i));
    return found;
}

TEST(DocumentCheckpoints, SetInAnyOrderReplacedAndTakenAway) {
    Document doc;
    for (int i = 0; i < 6; ++i) doc.appendItem(ItemKind::Break, -1, 0, true);
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

    doc.setCheckpoint(2, 0);
    doc.setCheckpoint(4, 1);
    doc.setCheckpoint(0, 2);  // before the others
    doc.setCheckpoint(3, 3);  // between two
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{2, -1, 0, 3, 1, -1}));

    doc.setCheckpoint(3, 5);   // replaces
    doc.setCheckpoint(2, -1);  // takes away
    doc.setCheckpoint(5, -1);  // nothing to take away
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{2, -1, -1, 5, 1, -1}));
    EXPECT_EQ(doc.checkpointOn(100), -1);

    doc.clear();
    doc.appendItem(ItemKind::Break, -1, 0, true);
    EXPECT_EQ(doc.checkpointOn(0), -1);
}

}  // namespace
}  // namespace jov::richtext
