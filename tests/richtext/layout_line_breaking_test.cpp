// Line breaking and alignment on fixed-advance metrics: a view 110 px wide has a text area of
// 100 px between its 5 px margins, ten characters of text style 0.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "richtext/layout/run_spacing.h"

namespace jov::richtext {
namespace {

using testing::LayoutFixture;
using Lines = std::vector<std::u16string>;

struct BreakCase {
    const char* note;
    std::u16string text;
    Lines expected;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksAsExpectedAtTenCharacters) {
    LayoutFixture f;
    f.paragraphs({GetParam().text});
    DisplayList list = f.layout(110);
    EXPECT_EQ(LayoutFixture::lineTexts(list), GetParam().expected) << GetParam().note;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"fits", u"short text", {u"short text"}},
        BreakCase{"breaks after the space before the word that overflows", u"hello world foo",
                  {u"hello ", u"world foo"}},
        BreakCase{"exactly full line is not broken", u"abcdefghij", {u"abcdefghij"}},
        BreakCase{"spaces hang at the edge instead of starting the next line", u"abcdefghij   xyz",
                  {u"abcdefghij   ", u"xyz"}},
        BreakCase{"a word longer than a line breaks by characters", u"abcdefghijklmnopqrstuvwxyz",
                  {u"abcdefghij", u"klmnopqrst", u"uvwxyz"}},
        BreakCase{"long word after a short one starts on its own line", u"ab abcdefghijklm",
                  {u"ab ", u"abcdefghij", u"klm"}},
        BreakCase{"break opportunity after a hyphen", u"long-standing", {u"long-", u"standing"}},
        BreakCase{"empty paragraph still makes a line", u"", {u""}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(LineBreakingClusters, NeverSplitsSurrogatePairsOrCombiningMarks) {
    // Continuation units get a full advance here, so a naive break would land between them.
    struct Case {
        const char* note;
        std::u16string text;
        Lines expected;
    } cases[] = {
        {"combining acute stays with its e", u"abcdefghie\u0301xyz", {u"abcdefghi", u"e\u0301xyz"}},
        {"Vietnamese letter with two marks", u"abcdefghe\u0302\u0323xy", {u"abcdefgh", u"e\u0302\u0323xy"}},
        {"surrogate pair stays whole", u"abcdefghi\U0001F600z", {u"abcdefghi", u"\U0001F600z"}},
        {"a cluster wider than the line still takes a line", u"e\u0301\u0301\u0301\u0301\u0301\u0301\u0301"
                                                              u"\u0301\u0301\u0301\u0301b",
         {u"e\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301", u"b"}},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        f.metrics.advanceContinuations = true;
        f.paragraphs({c.text});
        EXPECT_EQ(LayoutFixture::lineTexts(f.layout(110)), c.expected) << c.note;
    }
}

TEST(LineBreakingRuns, BreaksAcrossItemsOfDifferentStyles) {
    LayoutFixture f;
    f.doc.appendText(u"abc ", 0, 0, true);
    f.doc.appendText(u"defg", 1, 0, false);  // 20 px per character: 40 + 80 > 100
    f.doc.appendText(u"h ij", 0, 0, false);
    DisplayList list = f.layout(110);
    EXPECT_EQ(LayoutFixture::lineTexts(list), (Lines{u"abc ", u"defgh ", u"ij"}));
    // The second line holds the big run: it is 40 px high with the baseline 32 px down.
    ASSERT_EQ(list.lines.size(), 3u);
    EXPECT_EQ(list.lines[1].height, 40);
    EXPECT_EQ(list.lines[1].baseline, list.lines[1].top + 32);
    EXPECT_EQ(list.lines[0].top, 5);
    EXPECT_EQ(list.lines[1].top, 25);
    EXPECT_EQ(list.height, 5 + 20 + 40 + 20 + 5);
}

TEST(LineBreakingRelayout, NarrowerWidthGivesMoreLines) {
    LayoutFixture f;
    f.paragraphs({u"one two three four five six"});
    EXPECT_EQ(LayoutFixture::lineTexts(f.layout(1000)).size(), 1u);
    EXPECT_EQ(LayoutFixture::lineTexts(f.layout(110)),
              (Lines{u"one two ", u"three four ", u"five six"}));
    // Too narrow for a character: one cluster per line, never an empty line or a hang.
    EXPECT_EQ(LayoutFixture::lineTexts(f.layout(0)).size(), 22u);
}

struct AlignCase {
    const char* note;
    Alignment alignment;
    std::vector<int> wordX;  // x of each piece's first unit on the first line
};

TEST(LineAlignment, PlacesTheLineInTheTextArea) {
    const AlignCase cases[] = {
        {"left starts at the margin", Alignment::Left, {5}},
        {"right ends at the right margin, trailing space excluded", Alignment::Right, {5 + 100 - 70}},
        {"centre halves the free space", Alignment::Center, {5 + 15}},
    };
    for (const AlignCase& c : cases) {
        LayoutFixture f;
        ParaStyle style;
        style.alignment = c.alignment;
        f.paragraphs({u"aaa bbb ccc"}, f.addPara(style));  // first line "aaa bbb " (70 px visible)
        DisplayList list = f.layout(110);
        EXPECT_EQ(f.piece(list, 0, 0).x, c.wordX[0]) << c.note;
    }
}

TEST(LineAlignment, JustifySpreadsSpacesExceptOnTheLastLine) {
    LayoutFixture f;
    ParaStyle style;
    style.alignment = Alignment::Justify;
    f.paragraphs({u"aa bb cc dd ee"}, f.addPara(style));  // "aa bb cc " / "dd ee"
    DisplayList list = f.layout(110);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"aa bb cc ", u"dd ee"}));
    // 80 px visible, 20 px free over two inner spaces: 10 each; the trailing space gets nothing.
    const Piece& first = f.piece(list, 0, 0);
    EXPECT_EQ(first.width, 90 + 20);
    EXPECT_EQ(first.justifiedSpaces, 2);
    EXPECT_EQ(first.spaceExtra, 10);
    std::vector<int> advances;
    pieceAdvances(f.metrics, f.doc, first, advances);
    EXPECT_EQ(advances, (std::vector<int>{10, 10, 20, 10, 10, 20, 10, 10, 10}));
    EXPECT_EQ(f.piece(list, 1, 0).width, 50);
    EXPECT_EQ(f.piece(list, 1, 0).justifiedSpaces, 0);
}

TEST(LineAlignment, JustifyDealsOutTheRemainderPixelByPixel) {
    LayoutFixture f;
    ParaStyle style;
    style.alignment = Alignment::Justify;
    f.paragraphs({u"a b c d e xxxxxxxxxx"}, f.addPara(style));  // "a b c d e " 90 px visible, 4 spaces
    DisplayList list = f.layout(121);  // 111 px: 21 px over 4 spaces = 5, 5+1 for the first one
    const Piece& p = f.piece(list, 0, 0);
    EXPECT_EQ(p.spaceExtra, 5);
    EXPECT_EQ(p.spaceExtraPlusOne, 1);
    EXPECT_EQ(p.width, 100 + 21);
}

TEST(LineIndents, FirstLeftAndRightIndentsNarrowTheLines) {
    LayoutFixture f;
    ParaStyle style;
    style.firstIndent = 20;
    style.leftIndent = 10;
    style.rightIndent = 10;
    f.paragraphs({u"aaaaa bbbbbb ccccccc"}, f.addPara(style));
    DisplayList list = f.layout(110);  // first line 60 px, others 80 px
    EXPECT_EQ(LayoutFixture::lineTexts(list), (Lines{u"aaaaa ", u"bbbbbb ", u"ccccccc"}));
    EXPECT_EQ(f.piece(list, 0, 0).x, 5 + 10 + 20);
    EXPECT_EQ(f.piece(list, 1, 0).x, 5 + 10);
}

TEST(LineTabs, TabsAdvanceToTheNextStop) {
    LayoutFixture f;
    ParaStyle custom;
    custom.tabs = {{30, TabAlign::Left, u""}};
    f.paragraphs({u"a\tb\tc"});
    f.paragraphs({u"a\tb\tc"}, f.addPara(custom));
    DisplayList list = f.layout(300);
    // Default stops every 48 px from the left indent.
    EXPECT_EQ(LayoutFixture::lineTexts(list)[0], u"a\tb\tc");
    EXPECT_EQ(f.piece(list, 0, 1).kind, PieceKind::Tab);
    EXPECT_EQ(f.piece(list, 0, 1).width, 38);
    EXPECT_EQ(f.piece(list, 0, 2).x, 5 + 48);
    EXPECT_EQ(f.piece(list, 0, 4).x, 5 + 96);
    // A custom stop at 30 first, then the default stops.
    EXPECT_EQ(f.piece(list, 1, 2).x, 5 + 30);
    EXPECT_EQ(f.piece(list, 1, 4).x, 5 + 48);
}

}  // namespace
}  // namespace jov::richtext
