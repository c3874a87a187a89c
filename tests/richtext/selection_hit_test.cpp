// Hit-testing points against the display list, caret rectangles, and selection ranges that cross
// into table cells.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "richtext/selection/hit_test.h"
#include "richtext/selection/selection.h"

namespace jov::richtext {
namespace {

using testing::LayoutFixture;

// Checks the way from a mouse point to a selection: a point becomes a position and the unit
// beneath it, a position becomes a caret rectangle, and two positions become an ordered range. The
// hit tests lay out a small document and query points with known coordinates; the table fixture
// adds positions whose path names a cell. The range tests need no layout, since selectionRange and
// rangeContains work on positions alone.
TEST(HitTest, PointsMapToNearestCaretStopAndUnitUnderThem) {
    LayoutFixture f;
    f.paragraphs({u"hello world", u"x"});  // line 0: y 5..25, characters from x = 5 every 10 px
    DisplayList list = f.layout(200);
    Layouter layouter(f.sheet, f.metrics);
    // 'e' covers x 15 to 25, so the points at 19 and 21 lie on either side of its middle: the
    // caret stop changes from 1 to 2 while the unit stays 1.
    const struct {
        const char* note;
        DocPoint point;
        TextPos position;
        bool over;
        uint32_t unit;
    } cases[] = {
        {"left half of 'e'", {5 + 10 + 4, 10}, {0, 1}, true, 1},
        {"right half of 'e'", {5 + 10 + 6, 10}, {0, 2}, true, 1},
        {"the margin strip: line start", {2, 10}, {0, 0}, false, 0},
        {"past the line end", {180, 10}, {0, 11}, false, 0},
        {"above the first line", {25, 0}, {0, 2}, false, 1},
        {"second paragraph", {6, 30}, {1, 0}, true, 0},
        {"below the last line", {6, 500}, {1, 0}, false, 0},
    };
    for (const auto& c : cases) {
        Hit hit = hitTest(layouter, list, c.point);
        EXPECT_EQ(hit.position.at, c.position) << c.note;
        EXPECT_TRUE(hit.position.path.empty()) << c.note;
        EXPECT_EQ(hit.overContent, c.over) << c.note;
        // The unit is compared only for points over content, so the unit values in the other rows
        // are never read.
        if (c.over) {
            EXPECT_EQ(hit.unit.at.offset, c.unit) << c.note;
        }
    }
}

TEST(HitTest, ClustersAreNeverSplit) {
    LayoutFixture f;
    f.metrics.advanceContinuations = true;  // 'e' and its mark are 10 px each: one 20-px cluster
    f.paragraphs({u"ae\u0301b"});
    DisplayList list = f.layout(200);
    Layouter layouter(f.sheet, f.metrics);
    // The cluster covers x 15 to 35 with its middle at 25: x 23 gives the stop before it and x 27
    // the stop after it, offset 3. Offset 2 would separate the letter from its mark.
    EXPECT_EQ(hitTest(layouter, list, {5 + 10 + 8, 10}).position.at, (TextPos{0, 1}));
    EXPECT_EQ(hitTest(layouter, list, {5 + 10 + 12, 10}).position.at, (TextPos{0, 3}));
    EXPECT_EQ(hitTest(layouter, list, {5 + 10 + 12, 10}).unit.at, (TextPos{0, 1}));
}

class TableHit : public ::testing::Test {
protected:
    // The root items are 0 "top", 1 the table and 2 "end", so CellRef {1, 0, 1} reads as item 1,
    // row 0, second cell.
    void SetUp() override {
        Table table;
        TableRow row;
        for (int c = 0; c < 2; ++c) {
            TableCell cell;
            cell.widthPx = 60;
            cell.content = std::make_unique<Document>();
            cell.content->appendText(c == 0 ? u"left" : u"right", 0, 0, true);
            row.cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
        f.doc.tables.push_back(std::move(table));
        f.doc.appendText(u"top", 0, 0, true);
        f.doc.appendItem(ItemKind::Table, -1, 0, true, 0);
        f.doc.appendText(u"end", 0, 0, true);
        list = f.layout(200);
    }
    LayoutFixture f;
    DisplayList list;
};

TEST_F(TableHit, PointsInACellGiveAPathIntoIt) {
    Layouter layouter(f.sheet, f.metrics);
    // Table at x 5, y 25; the second cell's content starts at 5 + 60 + 3, 25 + 3.
    Hit hit = hitTest(layouter, list, {5 + 63 + 21, 25 + 3 + 5});
    // A fatal check, because path[0] is read next.
    ASSERT_EQ(hit.position.path.size(), 1u);
    EXPECT_EQ(hit.position.path[0], (CellRef{1, 0, 1}));
    EXPECT_EQ(hit.position.at, (TextPos{0, 2}));
    EXPECT_TRUE(hit.overContent);
    // The caret rectangle follows the path back to root coordinates.
    DocRect caret = caretRectInRoot(layouter, list, hit.position);
    // The point was 21 px into the text, but the caret stands at the stop it snapped to, 20 px in.
    EXPECT_EQ(caret.left, 5 + 63 + 20);
    EXPECT_EQ(caret.top, 25 + 3);
    EXPECT_EQ(caretRectInRoot(layouter, list, {{{1, 5, 5}}, {0, 0}}), DocRect{});  // no such cell
}

// When both ends share a path, the range keeps that path and only puts the ends in order.
// Otherwise an end inside a cell is replaced by the near or far side of table item 1, {1, 0} or
// {1, 1}, whichever takes in the whole table.
TEST(SelectionRange, EndsInDifferentDocumentsSelectTheTableWhole) {
    const Position inCell{{{1, 0, 0}}, {0, 2}};
    const Position inOther{{{1, 0, 1}}, {0, 1}};
    const Position before{{}, {0, 1}}, after{{}, {2, 1}};
    const struct {
        const char* note;
        Position anchor, caret;
        DocRange range;
    } cases[] = {
        {"same cell: a range inside it", inCell, {{{1, 0, 0}}, {0, 0}}, {{{1, 0, 0}}, {0, 0}, {0, 2}}},
        {"anchor in a cell, caret after the table", inCell, after, {{}, {1, 0}, {2, 1}}},
        {"anchor in a cell, caret before the table", inCell, before, {{}, {0, 1}, {1, 1}}},
        {"caret dragged into a cell from above", before, inCell, {{}, {0, 1}, {1, 1}}},
        {"two cells of one table", inCell, inOther, {{}, {1, 0}, {1, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(selectionRange(c.anchor, c.caret), c.range) << c.note;

    DocRange whole = selectionRange(inCell, after);
    EXPECT_TRUE(rangeContains(whole, {{{1, 0, 1}}, {0, 0}}));  // any cell of the selected table
    EXPECT_TRUE(rangeContains(whole, {{}, {2, 0}}));
    // The range's end is exclusive: {2, 0} is inside, {2, 1} is not.
    EXPECT_FALSE(rangeContains(whole, {{}, {2, 1}}));
    EXPECT_FALSE(rangeContains(whole, {{}, {0, 0}}));
}

}  // namespace
}  // namespace jov::richtext
