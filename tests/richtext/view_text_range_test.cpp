// The view's text as UI Automation ranges: unit boundaries on the accessible text, moves by unit,
// finding text, the lines in view, a rectangle per laid-out line, table cells' lines included, the
// ranges made once per layout, and the calls' arguments checked.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "layout_fixture.h"
#include "richtext/view/text_range.h"
#include "writer_fixtures.h"

namespace jov {

// googletest finds PrintTo by argument-dependent lookup, so the overload stands in the type's
// namespace and not in the unnamed one below; a failed comparison then shows the four edges.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace jov

namespace jov::richtext {

// Spans are half-open, and the brackets say so: start 4 and end 9 print as [4, 9), five UTF-16
// units.
inline void PrintTo(const TextSpan& s, std::ostream* os) { *os << "[" << s.start << ", " << s.end << ")"; }

namespace {

// "One two  three\r\n" (0..16) "\r\n" (16..18) "four five " (18..28, wrapped) "sixteen" (28..35):
// 10-px characters from x = 5, 20-px lines from y = 5.
class TextRangeTest : public testing::LayoutFixture, public ::testing::Test {
protected:
    // The order matters: the text and the layout are both taken from doc, so the paragraphs go in
    // first, and the ranges come last because they are built from the other three objects.
    TextRangeTest() {
        paragraphs({u"One two  three", u"", u"four five sixteen"});
        text_.emplace(doc);
        // 5 px on either side leave 140 px: "One two  three" fills them exactly, while the 17
        // characters of "four five sixteen" break after the second space, at offset 28.
        list_ = layouter_.layout(doc, 150);  // 14 characters a line
        ranges_.emplace(*text_, layouter_, list_);
    }
    const TextRanges& ranges() const { return *ranges_; }

    // The base fixture is constructed before these members, so sheet and metrics exist when the
    // layouter takes them. Members are destroyed in reverse order, so the ranges go before the
    // text, layouter and list they were made from.
    Layouter layouter_{sheet, metrics};
    // Optional because it can be built only once the constructor body has filled the document; the
    // same holds for ranges_.
    std::optional<AccessibleText> text_;
    DisplayList list_;
    std::optional<TextRanges> ranges_;
};

TEST_F(TextRangeTest, UnitsEncloseAnOffset) {
    // The line spans below are worked out for four lines, so a different wrap stops the test here
    // and does not fail case after case.
    ASSERT_EQ(lineTexts(list_).size(), 4u) << "the last paragraph wraps once, the first does not";
    struct Case {
        size_t offset;
        TextUnit unit;
        TextSpan expected;
        const char* point;
    };
    // An offset on a boundary belongs to the unit that starts there: 16 gives the line [16, 18),
    // not [0, 16). Nothing starts at 35, the text's length, or beyond it, so such offsets fall
    // back to the last unit. A word also takes in the line ends that follow it: "three" runs from
    // 9 over two CR LF pairs to 18.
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
    // The space at which the line wrapped stays in the line's text, so consecutive lines join
    // without a gap.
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
        // move changes the range it is given and returns the steps really taken, with their sign,
        // so each case works on a copy and checks both results.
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
    // The endpoint moves from boundary to boundary and the other one follows only if it is passed.
    // With {18, 28} and two lines back, the end goes 28, 18, 16, and the start is pulled from 18
    // to 16. In the last case 9 characters lead to offset 14, two line ends to 18 and 17
    // characters to 35: 28 steps for 30 units.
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
    // The range covers parts of three lines. Offset 6 lies at x = 5 + 6 * 10 = 65 and the first
    // line ends at 5 + 140 = 145; the empty paragraph takes y 25 to 45 without giving a rectangle,
    // so the next one starts at 45.
    const std::vector<DocRect> across = ranges().boundsOf({6, 20});
    ASSERT_EQ(across.size(), 2u) << "the empty paragraph shows no text";
    EXPECT_EQ(across[0], (DocRect{65, 5, 145, 25})) << "from the seventh character to the line's end";
    EXPECT_EQ(across[1], (DocRect{5, 45, 25, 65})) << "the wrapped paragraph's first two characters";
    // Positions count from the start of the line, not of the paragraph: 30 is the third character
    // of the line at 28, so x runs from 5 + 20 to 5 + 50.
    EXPECT_EQ(ranges().boundsOf({30, 33}), (std::vector<DocRect>{{25, 65, 55, 85}})) << "inside a wrapped line";
    EXPECT_TRUE(ranges().boundsOf({5, 5}).empty()) << "an empty range";
    EXPECT_TRUE(ranges().boundsOf({14, 16}).empty()) << "a line end alone";
}

TEST_F(TextRangeTest, VisibleRangesAreTheLinesInTheBand) {
    const struct {
        Band band;
        TextSpan expected;
        const char* point;
    } cases[] = {
        {{0, 1000}, {0, 35}, "all of it"},
        {{30, 50}, {16, 28}, "the empty paragraph and the wrapped line below it"},
        {{25, 45}, {16, 18}, "a line touching the band's top or bottom is not in it"},
        {{70, 71}, {28, 35}, "the last line, to the text's end"},
        {{200, 300}, {}, "below the text"},
        {{-50, 0}, {}, "above it"},
    };
    for (const auto& c : cases) EXPECT_EQ(ranges().visible(c.band), c.expected) << c.point;
}

TEST_F(TextRangeTest, BoundsInABandAreTheLinesShownThere) {
    // Four lines give three rectangles, since the empty paragraph has none. This list without a
    // band is the reference that the banded calls are compared with.
    const std::vector<DocRect> all = ranges().boundsOf(ranges().document());
    ASSERT_EQ(all.size(), 3u);
    // The bands cover everything, an edge inside a line, a single pixel row, a seam between two
    // lines (64 to 66 meets both the third and the fourth) and a start exactly at the last line's
    // bottom, 85, where nothing is expected.
    for (const Band band : {Band{0, 1000}, Band{30, 50}, Band{10, 11}, Band{64, 66}, Band{85, 200}}) {
        std::vector<DocRect> expected;
        for (const DocRect& line : all)
            if (line.bottom > band.top && line.top < band.bottom) expected.push_back(line);
        EXPECT_EQ(ranges().boundsOf(ranges().document(), band), expected) << band.top << ".." << band.bottom;
    }
    EXPECT_EQ(ranges().boundsOf({30, 33}, {0, 1000}), (std::vector<DocRect>{{25, 65, 55, 85}}));
}

// The folding function handed to find. It works in place and keeps the length, so an offset in the
// folded text is the same offset in the original; letters outside A to Z stay as they are.
void asciiLowerCase(char16_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] >= u'A' && text[i] <= u'Z') text[i] = char16_t(text[i] + (u'a' - u'A'));
}

TEST_F(TextRangeTest, TextIsFoundWithinTheRange) {
    const struct {
        TextSpan within;
        std::u16string_view needle;
        bool backward, ignoreCase;
        std::optional<TextSpan> expected;
        const char* point;
    } cases[] = {
        {{0, 35}, u"t", false, false, TextSpan{4, 5}, "the first"},
        {{0, 35}, u"t", true, false, TextSpan{31, 32}, "backward: the last"},
        {{5, 35}, u"t", false, false, TextSpan{9, 10}, "from the range's start"},
        {{0, 12}, u"three", false, false, std::nullopt, "not past the range's end"},
        {{0, 35}, u"ONE", false, false, std::nullopt, "case counts"},
        {{0, 35}, u"ONE", false, true, TextSpan{0, 3}, "unless ignored"},
        {{0, 35}, u"E\r\n\r\nF", true, true, TextSpan{13, 19}, "across paragraphs"},
        {{0, 35}, u"", false, false, std::nullopt, "nothing to find"},
    };
    // A null folding function asks for an exact comparison. With one, capitals in the needle match
    // small letters in the text, so the needle is folded as well: "E\r\n\r\nF" is found from the
    // last e of "three" at 13 to the f at 18.
    for (const auto& c : cases)
        EXPECT_EQ(ranges().find(c.within, c.needle, c.backward, c.ignoreCase ? asciiLowerCase : nullptr), c.expected)
            << c.point;
}

TEST(TextRanges, TextIsFoundAcrossTheFoldedPieces) {
    // Ignoring case, the text is folded 65,536 possible starts at a time: "XyZ" straddles the first
    // two pieces, "End" ends the text.
    testing::LayoutFixture fixture;
    // "XyZ" takes offsets 65534 to 65536, so its last letter is the first unit past 65,536. "End"
    // follows at 65537 + 70000 = 135537 and finishes at 135540, the text's length.
    fixture.paragraphs({std::u16string(65534, u'a') + u"XyZ" + std::u16string(70000, u'a') + u"End"});
    const AccessibleText text(fixture.doc);
    Layouter layouter(fixture.sheet, fixture.metrics);
    // Wide enough for all 135,540 characters of 10 px on one line, so wrapping plays no part in
    // the search.
    const DisplayList list = layouter.layout(fixture.doc, 100000000);
    const TextRanges ranges(text, layouter, list);
    // Each needle occurs once, so both directions must give the same span even though they reach
    // the pieces in opposite order.
    for (const bool backward : {false, true}) {
        EXPECT_EQ(ranges.find(ranges.document(), u"xyz", backward, asciiLowerCase), (TextSpan{65534, 65537}));
        EXPECT_EQ(ranges.find(ranges.document(), u"END", backward, asciiLowerCase), (TextSpan{135537, 135540}));
    }
    EXPECT_EQ(ranges.find({65535, 135540}, u"xyz", false, asciiLowerCase), std::nullopt) << "starts before the range";
}

TEST(TextRanges, AreMadeOncePerLayout) {
    testing::LayoutFixture fixture;
    fixture.paragraphs({u"one two three"});
    Layouter layouter(fixture.sheet, fixture.metrics);
    DisplayList list = layouter.layout(fixture.doc, 200);
    AccessibleLayout accessible;
    // The address is kept to show that the second call returns the same object and does not build
    // an equal one.
    const TextRanges* first = &accessible.ranges(fixture.doc, layouter, list);
    EXPECT_EQ(&accessible.ranges(fixture.doc, layouter, list), first) << "asked again, the same";
    EXPECT_EQ(first->enclosing(0, TextUnit::Line), (TextSpan{0, 13}));

    // 60 px leave room for 5 characters, so the first line breaks after "one " and ends at 4; at
    // 200 px all 13 characters fit on one.
    list = layouter.layout(fixture.doc, 60);
    // The new layout is assigned to the same DisplayList object, so its address does not tell the
    // cache anything; the change has to be reported before the ranges are asked for again.
    accessible.layoutChanged();
    EXPECT_EQ(accessible.ranges(fixture.doc, layouter, list).enclosing(0, TextUnit::Line), (TextSpan{0, 4}))
        << "the new layout's lines";

    fixture.paragraphs({u"four"});
    list = layouter.layout(fixture.doc, 200);
    // A change of the text is reported by its own call, as the accessible text has to be rebuilt
    // too: the old one ended at 13, the new one adds CR LF and four letters up to 19.
    accessible.documentChanged();
    EXPECT_EQ(accessible.ranges(fixture.doc, layouter, list).textOf({13, 19}), u"\r\nfour") << "the new text";
}

TEST(TextRanges, ArgumentsAreCheckedAsUiAutomationDefinesThem) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN(), kInfinity = std::numeric_limits<double>::infinity();
    // UI Automation numbers its text units from 0, character, to 6, document, and a range's
    // endpoints 0 and 1. A maximum length of -1 means no limit, so it is the one negative value
    // accepted.
    EXPECT_TRUE(isTextUnit(0) && isTextUnit(6));
    EXPECT_FALSE(isTextUnit(-1) || isTextUnit(7));
    EXPECT_TRUE(isEndpoint(0) && isEndpoint(1));
    EXPECT_FALSE(isEndpoint(-1) || isEndpoint(2));
    EXPECT_TRUE(isMaxLength(-1) && isMaxLength(0) && isMaxLength(INT32_MAX));
    EXPECT_FALSE(isMaxLength(-2) || isMaxLength(INT32_MIN));
    // A point arrives as doubles and is valid if both coordinates fit a 32-bit int, the two limits
    // included. Converting NaN, an infinity or 3e9 to int is undefined in C++, so the check has to
    // come before the conversion.
    const struct {
        double x, y;
        bool valid;
    } points[] = {
        {10.5, -20, true},        {-2147483648.0, 2147483647.0, true}, {kNan, 0, false}, {0, kNan, false},
        {kInfinity, 0, false},    {0, -kInfinity, false},             {3e9, 0, false},  {0, -3e9, false},
    };
    for (const auto& p : points) EXPECT_EQ(isScreenPoint(p.x, p.y), p.valid) << p.x << ", " << p.y;
}

TEST(TextRanges, CharactersAreWholeClusters) {
    testing::LayoutFixture fixture;
    // Offsets count UTF-16 units: a at 0, the surrogate pair at 1 and 2, b at 3, e at 4 and its
    // accent at 5. The \U escape takes exactly eight digits, so "be" after it is text.
    fixture.paragraphs({u"a\U0001F600be\u0301"});
    const AccessibleText text(fixture.doc);
    Layouter layouter(fixture.sheet, fixture.metrics);
    const DisplayList list = layouter.layout(fixture.doc, 200);
    const TextRanges ranges(text, layouter, list);
    EXPECT_EQ(ranges.enclosing(2, TextUnit::Character), (TextSpan{1, 3})) << "a surrogate pair";
    EXPECT_EQ(ranges.enclosing(5, TextUnit::Character), (TextSpan{4, 6})) << "a letter with a combining mark";
    TextSpan range{0, 1};
    // One step from 1 passes both halves of the pair and ends at 3; stopping at 2 would cut the
    // character in two.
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
    // The separator after a cell belongs to that cell's line: the tab at 48 to a1, the row's CR LF
    // at 51 to b1. A line on the screen therefore holds several text lines side by side.
    EXPECT_EQ(ranges.textOf(ranges.enclosing(50, TextUnit::Line)), u"b1\r\n");
    EXPECT_EQ(ranges.textOf(ranges.enclosing(47, TextUnit::Line)), u"a1\t");

    const std::vector<DocRect> a1 = ranges.boundsOf({46, 48}), b1 = ranges.boundsOf({49, 51});
    ASSERT_EQ(a1.size(), 1u);
    ASSERT_EQ(b1.size(), 1u);
    EXPECT_EQ(a1[0].top, b1[0].top) << "one row";
    EXPECT_GT(a1[0].width(), 0);
    EXPECT_GT(b1[0].left, a1[0].right) << "the second cell to the right of the first";
    // The span ends before the tab at 55. The separators in it, a tab and a CR LF, add no
    // rectangles to those of the three cells.
    EXPECT_EQ(ranges.boundsOf({46, 55}).size(), 3u) << "a1, b1 and a2";
}

}  // namespace
}  // namespace jov::richtext
