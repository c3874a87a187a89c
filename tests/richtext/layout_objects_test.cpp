// Layout of everything beside plain text runs: pictures, tables with nested cells, rules, list
// markers, vertical shift, line spacing, paragraph frames and marks.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "recording_canvas.h"
#include "richtext/view/painter.h"
#include "richtext/layout/layout_pixels.h"

namespace jov::richtext {
namespace {

using testing::CanvasCall;
using testing::LayoutFixture;
using testing::RecordingCanvas;
using Lines = std::vector<std::u16string>;

// The text area is 100 px wide, so the 200 px picture fits on no line: it gets one to itself and
// the text resumes on the next. `width` then covers the picture and both 5 px margins, while
// `layoutWidth` keeps the 110 px asked for.
TEST(LayoutPictures, WidePictureTakesItsOwnLineAndWidensTheDocument) {
    LayoutFixture f;
    f.doc.pictures.push_back({PictureFormat::Png, {}, 200, 50});
    f.doc.appendText(u"ab ", 0, 0, true);
    // No text style (-1), and false keeps the picture in the paragraph of "ab "; with true it
    // would start a new line anyway and the test would show nothing about its width. The last
    // argument is its index in `doc.pictures`.
    f.doc.appendItem(ItemKind::Picture, -1, 0, false, 0);
    f.doc.appendText(u"cd", 0, 0, false);
    DisplayList list = f.layout(110);
    EXPECT_EQ(LayoutFixture::lineTexts(list), (Lines{u"ab ", u"#", u"cd"}));
    const Piece& picture = f.piece(list, 1, 0);
    EXPECT_EQ(picture.kind, PieceKind::Picture);
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(list.lines[1].height, 50);
    EXPECT_EQ(picture.y, list.lines[1].top);  // sits on the baseline
    EXPECT_EQ(list.width, 5 + 200 + 5);       // wider than the view: horizontal scrolling
    EXPECT_EQ(list.layoutWidth, 110);
}

// The paragraphs pile up in one document, so every layout measures the earlier ones again. That is
// why the last check can blame only the paragraph just added for the wider result.
TEST(LayoutPictures, TextAloneNeverWidensTheDocument) {
    LayoutFixture f;
    f.paragraphs({u"a-very-long-unbroken-word-and-more", u"x"});
    EXPECT_EQ(f.layout(110).width, 110);
    // A justified line fills the text width; its trailing space hangs beyond it, unseen.
    ParaStyle justified;
    justified.alignment = Alignment::Justify;
    f.paragraphs({u"aa bb cc dd ee"}, f.addPara(justified));
    // The first justified line is 80 px of visible text, 20 px shared out between the words and a
    // 10 px trailing space. Starting at x = 5 it ends at 115, past the text edge at 105, and that
    // overhang must not count towards the width.
    EXPECT_EQ(f.layout(110).width, 110);
    // A paragraph that may not wrap is the exception.
    ParaStyle noWrap;
    noWrap.options = kNoWrap;
    f.paragraphs({u"abcdefghijklmnopqrst"}, f.addPara(noWrap));
    DisplayList list = f.layout(110);
    // The unwrapped paragraph was appended last, so its single line is the last one: 20 characters
    // of 10 px, the 200 px in the sum below.
    EXPECT_EQ(LayoutFixture::lineTexts(list).back(), u"abcdefghijklmnopqrst");
    EXPECT_EQ(list.width, 5 + 200 + 5);
}

// Each cell holds a document of its own, laid out at the width left inside the cell's borders and
// padding. In the outer document the whole table is a single piece on a line of its own, and its
// geometry is kept in `list.tables`, relative to the table's corner.
TEST(LayoutTables, CellsAreLaidOutAsDocumentsAtTheirWidths) {
    LayoutFixture f;
    Table table;
    table.cellPadding = 2;
    TableRow row;
    for (auto [width, text] : {std::pair{50, u"ab"}, std::pair{60, u"cdefghij"}}) {
        TableCell cell;
        cell.widthPx = width;
        cell.content = std::make_unique<Document>();
        cell.content->appendText(text, 0, 0, true);
        // A cell owns its content through a unique_ptr, so cells, rows and tables have to be moved
        // into place; a copy would not compile.
        row.cells.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(row));
    f.doc.tables.push_back(std::move(table));
    f.doc.appendText(u"before", 0, 0, true);
    f.doc.appendItem(ItemKind::Table, -1, 0, true, 0);
    f.doc.appendText(u"after", 0, 0, true);
    DisplayList list = f.layout(110);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"before", u"#", u"after"}));
    ASSERT_EQ(list.tables.size(), 1u);
    const TableBox& box = list.tables[0];
    ASSERT_EQ(box.cells.size(), 2u);
    // The second cell's content is 60 - 2 * (1 border + 2 padding) = 54 px wide: five characters.
    const CellBox& second = box.cells[1];
    ASSERT_TRUE(second.content);
    EXPECT_EQ(LayoutFixture::lineTexts(*second.content), (Lines{u"cdefg", u"hij"}));
    EXPECT_EQ(second.rect, (DocRect{50, 0, 110, 46}));  // two lines + 2 * 3 px
    EXPECT_EQ(second.contentOrigin, (DocPoint{53, 3}));
    EXPECT_EQ(box.cells[0].rect.height(), 46);  // the row is as tall as its tallest cell
    EXPECT_EQ(box.width, 111);  // the last 1 px border lies past the right edge, centred on it
    EXPECT_EQ(list.lines[1].height, 47);  // and the bottom one below it
    // The table's 111 px exceed the 100 px text area, so like a wide picture it widens the
    // document, here to 121 px.
    EXPECT_EQ(list.width, 5 + 111 + 5);
}

// A table of one 50 px cell holding "ab" (one 20 px line), with `borders` and 2 px padding.
void oneCellTable(LayoutFixture& f, std::array<CellBorder, 4> borders, std::array<int, 4> padding = {-1, -1, -1, -1}) {
    // The table is appended as item payload 0, so the fixture's document must not hold a table
    // yet; a second call would add an item that shows the first table again.
    Table table;
    table.cellPadding = 2;
    TableCell cell;
    cell.widthPx = 50;
    cell.borders = borders;
    // Sides run left, top, right, bottom, as for the borders. A side left at -1 takes the table's
    // 2 px cell padding.
    cell.paddingPx = padding;
    cell.content = std::make_unique<Document>();
    cell.content->appendText(u"ab", 0, 0, true);
    table.rows.emplace_back().cells.push_back(std::move(cell));
    f.doc.tables.push_back(std::move(table));
    f.doc.appendItem(ItemKind::Table, -1, 0, true, 0);
}

// Each side is drawn centred on its edge in its kind; a cell draws only the sides it has. The
// rects are the border's fills, relative to the table's corner.
TEST(LayoutTables, CellsDrawOnlyTheirOwnSidesEachInItsKind) {
    const Color blue = Color::fromRgb(0x0000FF);
    const CellBorder none{CellBorderKind::None};
    // Only the last slot, the bottom side, gets a border, so every blue fill in these cases
    // belongs to that one edge.
    auto bottom = [&](CellBorderKind kind, int width) {
        return std::array<CellBorder, 4>{none, none, none, CellBorder{kind, uint8_t(width), blue}};
    };
    const struct {
        const char* name;
        std::array<CellBorder, 4> borders;
        std::vector<Rect> fills;  // all of them, or the first few and the count
        // The dotted line puts a 1 px dot every 2 px over 51 px, starting at 0, 2, ... 50: 26
        // fills. The dashed one starts a 4 px dash every 6 px, at 0, 6, ... 48: 9 fills.
        size_t count;
    } kCases[] = {
        // 20 px of text, 2 px padding above, 1 + 2 below: the edge at 25; the line reaches past the
        // right edge as far as it is thick, to close the corner.
        {"single", bottom(CellBorderKind::Single, 1), {{0, 25, 51, 26}}, 1},
        {"a hairline is one pixel", bottom(CellBorderKind::Hairline, 4), {{0, 25, 51, 26}}, 1},
        // 3 px across, centred: the grid moves 1 px in; the cell grows by the 2 px inside it.
        {"double: line, gap, line", bottom(CellBorderKind::Double, 1), {{0, 26, 53, 27}, {0, 28, 53, 29}}, 2},
        {"thick: twice the width", bottom(CellBorderKind::Thick, 1), {{0, 25, 52, 27}}, 1},
        {"dotted", bottom(CellBorderKind::Dotted, 1), {{0, 25, 1, 26}, {2, 25, 3, 26}}, 26},
        {"dashed", bottom(CellBorderKind::Dashed, 1), {{0, 25, 4, 26}, {6, 25, 10, 26}}, 9},
        {"a box of single sides",
         {CellBorder{CellBorderKind::Single, 1, blue}, CellBorder{CellBorderKind::Single, 1, blue},
          CellBorder{CellBorderKind::Single, 1, blue}, CellBorder{CellBorderKind::Single, 1, blue}},
         {{0, 0, 1, 27}, {0, 0, 51, 1}, {50, 0, 51, 27}, {0, 26, 51, 27}}, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        oneCellTable(f, c.borders);
        // Built here instead of through the fixture's layout() because painting needs the layouter
        // as well as its list.
        Layouter layouter(f.sheet, f.metrics);
        DisplayList list = layouter.layout(f.doc, 110);
        const Piece& table = f.piece(list, 0, 0);
        RecordingCanvas canvas;
        paintDisplayList(canvas, layouter, list, {0, 0}, {0, 0, 200, 200}, PaintState{});
        std::vector<Rect> fills;
        // The colour picks the border out of whatever else is painted, and the offset takes away
        // the table's place on the page, so the expected rects can start at 0.
        for (const CanvasCall& call : canvas.of(CanvasCall::FillRect))
            if (call.color == blue) fills.push_back(call.rect.offset(-table.x, -table.y));
        EXPECT_EQ(fills.size(), c.count);
        // The count has to be compared before this cut. The minimum keeps resize from padding a
        // short result with empty rects.
        fills.resize(std::min(fills.size(), c.fills.size()));
        EXPECT_EQ(fills, c.fills);
    }
}

// Padding keeps the text off the edges, side by side; rows keep their offsets to one another, a
// row left of the table's place moving the table's others right.
TEST(LayoutTables, PaddingInsetsTheTextAndRowsKeepTheirOffsets) {
    // With no borders the content origin is the padding alone, (7, 1), and the cell's height is 1
    // + 20 + 0 = 21 px.
    LayoutFixture f;
    const CellBorder none{CellBorderKind::None};
    oneCellTable(f, {none, none, none, none}, {7, 1, 3, 0});
    DisplayList list = f.layout(110);
    const CellBox& cell = list.tables.at(0).cells.at(0);
    EXPECT_EQ(cell.contentOrigin, (DocPoint{7, 1}));
    EXPECT_EQ(cell.rect, (DocRect{0, 0, 50, 21}));
    EXPECT_EQ(cell.content->layoutWidth, 50 - 7 - 3);

    // The leftmost row defines the table's left edge: offsets -7 and 10 are both moved by 7,
    // giving 0 and 17, still 17 px apart.
    f.doc.tables[0].rows[0].leftPx = -7;
    TableRow& second = f.doc.tables[0].rows.emplace_back();
    second.leftPx = 10;
    second.cells.emplace_back().widthPx = 20;
    // Assigning a new list replaces the tables that `cell` points into, so `cell` must not be read
    // from here on.
    list = f.layout(110);
    const TableBox& box = list.tables.at(0);
    ASSERT_EQ(box.cells.size(), 2u);
    EXPECT_EQ(box.cells[0].rect.left, 0);
    EXPECT_EQ(box.cells[1].rect.left, 17);
}

// Builds 200 tables, each inside the only cell of the one before, then counts how many levels of
// content the layout produced. The 200 has to stay above kMaxNesting, or the final check would no
// longer show that the layout stopped early.
TEST(LayoutTables, DeepNestingStopsInsteadOfRecursingWithoutEnd) {
    LayoutFixture f;
    auto nest = [](Document& doc) {
        Table table;
        TableRow row;
        TableCell cell;
        cell.widthPx = 40;
        cell.content = std::make_unique<Document>();
        row.cells.push_back(std::move(cell));
        table.rows.push_back(std::move(row));
        doc.tables.push_back(std::move(table));
        doc.appendItem(ItemKind::Table, -1, 0, true, 0);
        // The pointer stays valid while the tables are moved about, because the inner document
        // lives on the heap and only its owner moves.
        return doc.tables.back().rows[0].cells[0].content.get();
    };
    Document* inner = &f.doc;
    for (int depth = 0; depth < 200; ++depth) inner = nest(*inner);
    DisplayList list = f.layout(110);
    int depth = 0;
    const DisplayList* level = &list;
    // Stops at the first level without a table or whose cell has no laid-out content, so either
    // way of ending the nesting is counted alike. Testing for an empty list first keeps tables[0]
    // in range.
    while (!level->tables.empty() && level->tables[0].cells[0].content) {
        level = level->tables[0].cells[0].content.get();
        ++depth;
    }
    EXPECT_EQ(depth, kMaxNesting);
}

// A break item becomes one Rule piece that starts at the left margin, x = 5, and spans the 100 px
// text area. Its line takes a fixed height, not that of a font.
TEST(LayoutRules, BreakIsARuleAcrossTheTextWidth) {
    LayoutFixture f;
    f.paragraphs({u"a"});
    f.doc.appendItem(ItemKind::Break, -1, 0, true);
    f.paragraphs({u"b"});
    DisplayList list = f.layout(110);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"a", u"#", u"b"}));
    const Piece& rule = f.piece(list, 1, 0);
    EXPECT_EQ(rule.kind, PieceKind::Rule);
    EXPECT_EQ(rule.x, 5);
    EXPECT_EQ(rule.width, 100);
    EXPECT_EQ(list.lines[1].height, kRuleLineHeight);
}

TEST(LayoutLists, MarkerSitsAtTheMarkerIndentAndTextAtTheLeftIndent) {
    LayoutFixture f;
    ListStyle bullets;
    bullets.levels.push_back(ListLevel{});  // marker at 0, text at 24, 12-pt marker font (12 px)
    f.sheet.appendList(bullets);
    f.doc.appendMarker({0, 0, 1}, u"\u00B7", 0, 0, true);
    // False keeps the text in the marker's paragraph and so on the marker's line. The text area
    // left of 100 - 24 = 76 px takes "abcdefg" at 70 px, but not "hij" after it.
    f.doc.appendText(u"abcdefg hij", 0, 0, false);
    DisplayList list = f.layout(110);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"*abcdefg ", u"hij"}));
    EXPECT_EQ(f.piece(list, 0, 0).kind, PieceKind::Marker);
    EXPECT_EQ(f.piece(list, 0, 0).x, 5);
    EXPECT_EQ(f.piece(list, 0, 0).width, 12);
    // The marker ends at 5 + 12 = 17, but the text waits for the left indent at 29, and the
    // wrapped line starts there too.
    EXPECT_EQ(f.piece(list, 0, 1).x, 5 + 24);
    EXPECT_EQ(f.piece(list, 1, 0).x, 5 + 24);
}

TEST(LayoutTextAttributes, VerticalShiftMovesTheBaselineByPercentOfTheFontHeight) {
    LayoutFixture f;
    TextStyle super;
    super.vShift = 50;
    TextStyle sub;
    sub.vShift = -50;
    int superNo = f.addText(super), subNo = f.addText(sub);
    f.doc.appendText(u"a", 0, 0, true);
    f.doc.appendText(u"b", superNo, 0, false);
    f.doc.appendText(u"c", subNo, 0, false);
    DisplayList list = f.layout(110);
    const Line& line = list.lines[0];
    // Raised by 10 px it reaches 26 px above the baseline; lowered by 10 it reaches 14 below.
    EXPECT_EQ(line.baseline - line.top, 26);
    EXPECT_EQ(line.height, 26 + 14);
    // For a text piece y is its own baseline, so the shift can be read off directly: half of the
    // 20 px font height, subtracted to raise and added to lower. A picture's y is its top instead.
    EXPECT_EQ(f.piece(list, 0, 0).y, line.baseline);
    EXPECT_EQ(f.piece(list, 0, 1).y, line.baseline - 10);
    EXPECT_EQ(f.piece(list, 0, 2).y, line.baseline + 10);
}

// Superscript and subscript shrink the font to two thirds, 30 half-points to 20, but take their
// shift from the full 30 px height: 10 px up, 5 px down. A plain vertical shift of 50 moves the
// run 15 px and leaves its size alone.
TEST(LayoutTextAttributes, SuperscriptAndSubscriptAreTwoThirdsTheSizeShiftsKeepIt) {
    LayoutFixture f;
    TextStyle base;
    base.sizeDouble = 30;  // 15 px advance, 24 + 6 px high
    TextStyle super = base, sub = base, up = base;
    super.styleEx = kSuperscript;
    sub.styleEx = kSubscript;
    up.vShift = 50;
    const int baseNo = f.addText(base);
    f.doc.appendText(u"a", baseNo, 0, true);
    f.doc.appendText(u"bb", f.addText(super), 0, false);
    f.doc.appendText(u"cc", f.addText(sub), 0, false);
    f.doc.appendText(u"d", f.addText(up), 0, false);
    const DisplayList list = f.layout(200);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"abbccd"}));
    const Line& line = list.lines[0];
    const struct {
        const char* note;
        int width, height;
        int64_t shift;  // + lowers
    } cases[] = {
        {"plain", 15, 30, 0},
        {"superscript: 20 half-points, raised a third of the full 30 px", 2 * 10, 20, -10},
        {"subscript: 20 half-points, lowered a sixth", 2 * 10, 20, 5},
        {"\\up: its own size, raised half its height", 15, 30, -15},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Each run has its own style and so its own piece, which makes piece k the run of case k
        // as long as both keep the same order.
        const Piece& p = f.piece(list, 0, k);
        EXPECT_EQ(p.width, cases[k].width) << cases[k].note;
        EXPECT_EQ(p.height, cases[k].height) << cases[k].note;
        EXPECT_EQ(p.y - line.baseline, cases[k].shift) << cases[k].note;
    }
    EXPECT_NE(f.piece(list, 0, 1).font, f.piece(list, 0, 0).font) << "drawn in the smaller font";
    // Above the baseline: the raised run's 24 + 15 px; below: the subscript's 4 + 5.
    EXPECT_EQ(line.baseline - line.top, 39);
    EXPECT_EQ(line.height, 39 + 9);
}

TEST(LayoutTextAttributes, CharScaleAndSpacingWidenTheRun) {
    LayoutFixture f;
    TextStyle wide;
    wide.charScale = 200;
    wide.charSpacing = 1;
    f.doc.appendText(u"abc", f.addText(wide), 0, true);
    DisplayList list = f.layout(200);
    // Each character takes 10 px doubled plus 1 px of spacing. The spacing is not scaled, which
    // would give 22, and it also follows the last character: 63 px, not 62.
    EXPECT_EQ(f.piece(list, 0, 0).width, 3 * 21);
    EXPECT_EQ(f.metrics.face(f.piece(list, 0, 0).font).scalePercent, 200);
}

// The type decides what the value means: a percentage, pixels to add, or a height in pixels.
// Percent and Space put their extra below the text, so the baseline stays at 16. AtLeast and
// Exactly change the part above it: 30 gives 16 + 10 = 26, and 15 gives 16 - 5 = 11.
TEST(LayoutLineSpacing, TypesSetTheLineHeight) {
    struct Case {
        const char* note;
        LineSpacingType type;
        int value;
        int height, baseline;
    } cases[] = {
        {"percent 100 is the font height", LineSpacingType::Percent, 100, 20, 16},
        {"percent 150 adds space below", LineSpacingType::Percent, 150, 30, 16},
        {"space adds pixels", LineSpacingType::Space, 7, 27, 16},
        {"at least: taller, text at the bottom", LineSpacingType::AtLeast, 30, 30, 26},
        {"at least: never shorter than the text", LineSpacingType::AtLeast, 10, 20, 16},
        {"exactly: shorter than the text", LineSpacingType::Exactly, 15, 15, 11},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ParaStyle style;
        style.lineSpacingType = c.type;
        style.lineSpacing = c.value;
        f.paragraphs({u"aaaa bbbb cccc"}, f.addPara(style));
        DisplayList list = f.layout(110);
        ASSERT_EQ(list.lines.size(), 2u);
        EXPECT_EQ(list.lines[0].height, c.height) << c.note;
        EXPECT_EQ(list.lines[0].baseline - list.lines[0].top, c.baseline) << c.note;
        // Lines touch, so any extra spacing is part of a line's own height and not a gap between
        // two lines.
        EXPECT_EQ(list.lines[1].top, list.lines[0].bottom()) << c.note;
    }
}

// Space after one paragraph and before the next add up: the title's text ends at 35, and 10 + 10
// px later the workspace text starts at 55. The two workspace paragraphs share a style, so their
// frame also spans the 20 px between them.
TEST(LayoutFrames, ConsecutiveEqualFramesMergeAndSpacingLiesBetweenParagraphs) {
    LayoutFixture f;
    ParaStyle caption;  // like "Window Caption": no bottom side
    caption.alignment = Alignment::Center;
    caption.leftIndent = caption.rightIndent = 10;
    caption.spaceBefore = caption.spaceAfter = 10;
    caption.border.style = BorderStyle::ThickOutside;
    caption.border.offsets = {5, 5, 5, 10};
    caption.border.visibleSides.bottom = false;
    caption.background.color = Color::fromSystem(SystemColor::ActiveCaption);
    caption.background.offsets = {2, 2, 2, 8};
    ParaStyle workspace = caption;  // like "Window Workspace": no top side
    workspace.border.offsets = {5, 10, 5, 5};
    // All four sides are set again because the copy brought along the caption's hidden bottom
    // side.
    workspace.border.visibleSides = {true, false, true, true};
    workspace.background.color = Color::fromSystem(SystemColor::ButtonFace);
    workspace.background.offsets = {2, 8, 2, 2};
    const int captionNo = f.addPara(caption), workspaceNo = f.addPara(workspace);
    f.paragraphs({u"title"}, captionNo);
    f.paragraphs({u"one", u"two"}, workspaceNo);
    DisplayList list = f.layout(210);
    ASSERT_EQ(list.frames.size(), 2u);
    const ParagraphFrame& top = list.frames[0];
    const ParagraphFrame& body = list.frames[1];
    EXPECT_EQ(top.paraNo, captionNo);
    EXPECT_EQ(top.textBox, (DocRect{15, 15, 195, 35}));
    // The bottom side is not drawn, yet its 10 px offset still counts in the rect: 35 + 10 = 45.
    // The workspace's hidden top side reaches up from 55 by 10 to the same 45.
    EXPECT_EQ(top.border, (DocRect{10, 10, 200, 45}));
    EXPECT_EQ(top.background, (DocRect{13, 13, 197, 43}));
    // The two workspace lines share one frame; the caption's border meets the workspace's.
    EXPECT_EQ(body.textBox, (DocRect{15, 55, 195, 20 + 55 + 20 + 20}));
    EXPECT_EQ(body.border.top, top.border.bottom);
    EXPECT_EQ(body.background.top - top.background.bottom, 4);
}

TEST(LayoutMarks, CheckpointsPageBreaksAndTheFinalCheckpoint) {
    LayoutFixture f;
    f.paragraphs({u"first", u"second"});
    f.doc.setCheckpoint(1, 0);
    f.doc.items.edit(1).flags |= kPageBreakBefore;
    f.doc.checkpoints = {u"here"};
    // An index into `checkpoints`, like the 0 given to setCheckpoint, so both marks refer to the
    // same entry.
    f.doc.trailingCheckpoint = 0;
    DisplayList list = f.layout(110);
    ASSERT_EQ(list.marks.size(), 3u);
    EXPECT_EQ(list.marks[0].kind, MarkKind::PageBreak);
    EXPECT_EQ(list.marks[0].y, list.lines[1].top);
    EXPECT_EQ(list.marks[1].kind, MarkKind::Checkpoint);
    EXPECT_EQ(list.marks[1].y, list.lines[1].top);
    EXPECT_EQ(list.marks[1].x, 5);
    EXPECT_EQ(list.marks[2].kind, MarkKind::FinalCheckpoint);
    EXPECT_EQ(list.marks[2].y, list.lines[1].bottom());
    // Marks never move the text.
    LayoutFixture plain;
    plain.paragraphs({u"first", u"second"});
    // The same two paragraphs without marks must come out equally tall.
    EXPECT_EQ(plain.layout(110).height, list.height);
}

// Each item keeps its place although its style or payload does not exist: the picture still
// follows "abc" because it starts no paragraph, the table and the marker get their lines, and the
// item with an impossible text range becomes an empty line.
TEST(LayoutRobustness, StyleNumbersAndPayloadsOutsideTheirTablesAreHarmless) {
    LayoutFixture f;
    f.doc.appendText(u"abc", 999, 999, true);
    f.doc.appendItem(ItemKind::Picture, -1, -5, false, 42);
    f.doc.appendItem(ItemKind::Table, -1, 0, true, 7);
    f.doc.appendItem(ItemKind::ListMarker, -1, 0, true, 3);
    // Filled in by hand, since appendText is given the text itself and could not be asked for a
    // range far beyond what is stored.
    Item bad;
    bad.textStart = 1000;
    bad.textLength = 50;
    bad.flags = kNewParagraph;
    f.doc.items.push_back(bad);
    DisplayList list = f.layout(110);
    EXPECT_EQ(LayoutFixture::lineTexts(list), (Lines{u"abc#", u"#", u"*", u""}));
}

// A document's height is a sum over all its lines and goes past what an int holds long before
// the input runs out: 2,100 paragraphs with the largest space before reach 2.2 billion pixels.
TEST(LayoutPositions, ParagraphsPastTwoBillionPixelsKeepGoingDown) {
    LayoutFixture f;
    ParaStyle spaced;
    spaced.spaceBefore = 2000000000;  // clamped to kMaxPixels
    spaced.background.color = Color::fromRgb(0xFFFF00);
    const int paraNo = f.addPara(spaced);
    constexpr int kCount = 2100;
    for (int i = 0; i < kCount; ++i) f.paragraphs({u"x"}, paraNo);
    const DisplayList list = f.layout(110);
    ASSERT_EQ(list.lines.size(), size_t(kCount));
    for (size_t k = 1; k < list.lines.size(); ++k) ASSERT_GT(list.lines[k].top, list.lines[k - 1].top) << k;
    // One paragraph's space before plus its 20 px line. The 64-bit type keeps the products below
    // from being computed as int.
    const int64_t step = kMaxPixels + 20;
    const Line& last = list.lines.back();
    // The 5 px margin, 2,099 whole paragraphs above, then the last one's own space before.
    EXPECT_EQ(last.top, 5 + (kCount - 1) * step + kMaxPixels);
    EXPECT_EQ(list.pieces[last.firstPiece].y, last.baseline);
    EXPECT_EQ(last.baseline, last.top + 16);
    EXPECT_EQ(list.height, 5 + kCount * step + 5);
    EXPECT_GT(list.height, int64_t(INT32_MAX));
    ASSERT_EQ(list.frames.size(), 1u) << "one background over them all";
    EXPECT_EQ(list.frames[0].background.bottom, last.bottom());
    // A y exactly on a line's top belongs to that line, not to the one above.
    EXPECT_EQ(list.lineAtOrBelow(last.top), list.lines.size() - 1);
}

// The same limit reached inside a single table: each row is far taller than its 20 px of text, so
// the heights of rows, table and the line that holds it must all be summed in 64 bits.
TEST(LayoutPositions, TallRowsMakeATableTallerThanAnIntHolds) {
    LayoutFixture f;
    Table table;
    table.cellPadding = 0;
    constexpr int kRows = 2100;
    for (int r = 0; r < kRows; ++r) {
        TableRow row;
        row.heightPx = 2000000000;  // clamped to kMaxPixels
        TableCell cell;
        cell.widthPx = 50;
        cell.content = std::make_unique<Document>();
        cell.content->appendText(u"ab", 0, 0, true);
        row.cells.push_back(std::move(cell));
        table.rows.push_back(std::move(row));
    }
    f.doc.tables.push_back(std::move(table));
    f.doc.appendItem(ItemKind::Table, -1, 0, true, 0);
    f.doc.appendText(u"after", 0, 0, true);
    const DisplayList list = f.layout(110);
    ASSERT_EQ(LayoutFixture::lineTexts(list), (Lines{u"#", u"after"}));
    const TableBox& box = list.tables[0];
    EXPECT_EQ(box.height, int64_t(kRows) * kMaxPixels + 1);  // the last row's 1 px bottom border lies below it
    // Rows follow each other at exactly kMaxPixels, so the borders between them add nothing; only
    // the bottom one adds its pixel to the box height.
    EXPECT_EQ(box.cells.back().rect.top, int64_t(kRows - 1) * kMaxPixels);
    EXPECT_EQ(box.cells.back().contentOrigin.y, int64_t(kRows - 1) * kMaxPixels + 1);  // inside its border
    EXPECT_EQ(list.lines[0].height, box.height);
    EXPECT_EQ(f.piece(list, 0, 0).y, 5);
    // The text after the table starts directly below it, so the large height has to carry over
    // into the following line's position.
    EXPECT_EQ(list.lines[1].top, 5 + box.height);
}

}  // namespace
}  // namespace jov::richtext
