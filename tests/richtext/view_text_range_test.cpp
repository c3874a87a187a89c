// The view's text as UI Automation ranges: unit boundaries on the accessible text, moves by unit,
// and a rectangle per laid-out line, table cells' lines included.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "richtext/view/text_range.h"
#include "writer_fixtures.h"

namespace jov::richtext {

inline void PrintTo(const TextSpan& s, std::ostream* os) { *os << "[" << s.start << ", " << s.end << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// "One two  three\r\n" (0..16) "\r\n" (16..18) "four five " (18..28, wrapped) "sixteen" (28..35):
// 10-px characters from x = 5, 20-px lines from y = 5.
class TextRangeTest : public testing::LayoutFixture, public ::testing::Test {
protected:
    TextRangeTest() {
        paragraphs({u"One two  three", u"", u"four five sixteen"});
        text_.emplace(doc);
        list_ = layouter_.layout(doc, 150);  // 14 characters a line
        ranges_.emplace(*text_, layouter_, list_);
    }
    const TextRanges& ranges() const { return *ranges_; }

    Layouter layouter_{sheet, metrics};
    std::optional<AccessibleText> text_;
    DisplayList list_;
    std::optional<TextRanges> ranges_;
};

TEST_F(TextRangeTest, UnitsEncloseAnOffset) {
    ASSERT_EQ(lineTexts(list_).size(), 4u) << "the last paragraph wraps once, the first does not";
    struct Case {
        size_t offset;
        TextUnit unit;
        TextSpan expected;
        const char* point;
    };
    const Case cases[] = {
        {5, TextUnit::Character, {5, 6}, "one character"},
        {14, TextUnit::Character, {14, 16}, "a line end is one character"},
        {5, TextUnit::Word, {4, 9}, "a word with the spaces after it"},
        {3, TextUnit::Word, {0, 4}, "a space belongs to the word before it"},
        {14, TextUnit::Word, {9, 18}, "line ends belong to the word before them"},
        {6, TextUnit::Format, {4, 9}, "format counts as word"},
        {15, TextUnit::Line, {0, 16}, "a line owns the line end after it"},
        {16, TextUnit::Line, {16, 18}, "an empty paragraph is a line"},
        {20, TextUnit::Line, {18, 28}, "a wrapped line ends where the next one starts"},
        {30, TextUnit::Line, {28, 35}, "the last line"},
        {17, TextUnit::Paragraph, {16, 18}, "an empty paragraph"},
        {35, TextUnit::Paragraph, {18, 35}, "the text's end: the last paragraph"},
        {99, TextUnit::Word, {28, 35}, "past the end: the last unit"},
        {5, TextUnit::Document, {0, 35}, "the whole text"},
        {5, TextUnit::Page, {0, 35}, "page counts as document"},
    };
    for (const Case& c : cases) EXPECT_EQ(ranges().enclosing(c.offset, c.unit), c.expected) << c.point;
    EXPECT_EQ(ranges().textOf(ranges().enclosing(20, TextUnit::Line)), u"four five ");
}

TEST_F(TextRangeTest, RangesMoveByUnits) {
    struct Case {
        TextSpan range;
        TextUnit unit;
        int count;
        TextSpan expected;
        int moved;
        const char* point;
    };
    const Case cases[] = {
        {{5, 5}, TextUnit::Word, 1, {9, 9}, 1, "an empty range stays empty"},
        {{5, 7}, TextUnit::Word, 2, {18, 23}, 2, "from the start of its word, grown to the word reached"},
        {{20, 22}, TextUnit::Word, -1, {9, 18}, -1, "back"},
        {{0, 35}, TextUnit::Line, 10, {28, 35}, 3, "no further than the last line"},
        {{30, 30}, TextUnit::Character, 100, {35, 35}, 5, "an empty range may rest at the end"},
        {{0, 0}, TextUnit::Document, -1, {0, 0}, 0, "nothing before the start"},
    };
    for (const Case& c : cases) {
        TextSpan range = c.range;
        EXPECT_EQ(ranges().move(range, c.unit, c.count), c.moved) << c.point;
        EXPECT_EQ(range, c.expected) << c.point;
    }
}

TEST_F(TextRangeTest, EndpointsMoveByUnits) {
    struct Case {
        TextSpan range;
        bool end;
        TextUnit unit;
        int count;
        TextSpan expected;
        int moved;
        const char* point;
    };
    const Case cases[] = {
        {{4, 9}, true, TextUnit::Word, 1, {4, 18}, 1, "the end to the next word"},
        {{4, 9}, false, TextUnit::Word, 2, {18, 18}, 2, "the start past the end takes the end along"},
        {{18, 28}, true, TextUnit::Line, -2, {16, 16}, -2, "the end before the start takes the start along"},
        {{0, 5}, true, TextUnit::Character, 100, {0, 35}, 28, "no further than the end, a line end one step"},
    };
    for (const Case& c : cases) {
        TextSpan range = c.range;
        EXPECT_EQ(ranges().moveEndpoint(range, c.end, c.unit, c.count), c.moved) << c.point;
        EXPECT_EQ(range, c.expected) << c.point;
    }
}

TEST_F(TextRangeTest, BoundsAreOneRectanglePerLineShown) {
    const std::vector<DocRect> across = ranges().boundsOf({6, 20});
    ASSERT_EQ(across.size(), 2u) << "the empty paragraph shows no text";
    EXPECT_EQ(across[0], (DocRect{65, 5, 145, 25})) << "from the seventh character to the line's end";
    EXPECT_EQ(across[1], (DocRect{5, 45, 25, 65})) << "the wrapped paragraph's first two characters";
    EXPECT_EQ(ranges().boundsOf({30, 33}), (std::vector<DocRect>{{25, 65, 55, 85}})) << "inside a wrapped line";
    EXPECT_TRUE(ranges().boundsOf({5, 5}).empty()) << "an empty range";
    EXPECT_TRUE(ranges().boundsOf({14, 16}).empty()) << "a line end alone";
}

TEST(TextRanges, CharactersAreWholeClusters) {
    testing::LayoutFixture fixture;
    fixture.paragraphs({u"a\U0001F600be\u0301"});
    const AccessibleText text(fixture.doc);
    Layouter layouter(fixture.sheet, fixture.metrics);
    const DisplayList list = layouter.layout(fixture.doc, 200);
    const TextRanges ranges(text, layouter, list);
    EXPECT_EQ(ranges.enclosing(2, TextUnit::Character), (TextSpan{1, 3})) << "a surrogate pair";
    EXPECT_EQ(ranges.enclosing(5, TextUnit::Character), (TextSpan{4, 6})) << "a letter with a combining mark";
    TextSpan range{0, 1};
    EXPECT_EQ(ranges.moveEndpoint(range, true, TextUnit::Character, 1), 1);
    EXPECT_EQ(range, (TextSpan{0, 3}));
}

TEST(TextRanges, TableCellsAreLinesOfTheirOwn) {
    // The table's text from 46: "a1\tb1\r\n" "a2\tb2 inner \r\n" (see view_accessible_text_test.cpp).
    testing::LayoutFixture fixture;
    fixture.sheet = fixtures::writerSheet();
    fixture.doc = fixtures::writerDocument();
    const AccessibleText text(fixture.doc);
    Layouter layouter(fixture.sheet, fixture.metrics);
    const DisplayList list = layouter.layout(fixture.doc, 400);
    const TextRanges ranges(text, layouter, list);
    EXPECT_EQ(ranges.textOf(ranges.enclosing(50, TextUnit::Line)), u"b1\r\n");
    EXPECT_EQ(ranges.textOf(ranges.enclosing(47, TextUnit::Line)), u"a1\t");

    const std::vector<DocRect> a1 = ranges.boundsOf({46, 48}), b1 = ranges.boundsOf({49, 51});
    ASSERT_EQ(a1.size(), 1u);
    ASSERT_EQ(b1.size(), 1u);
    EXPECT_EQ(a1[0].top, b1[0].top) << "one row";
    EXPECT_GT(a1[0].width(), 0);
    EXPECT_GT(b1[0].left, a1[0].right) << "the second cell to the right of the first";
    EXPECT_EQ(ranges.boundsOf({46, 55}).size(), 3u) << "a1, b1 and a2";
}

}  // namespace
}  // namespace jov::richtext
