// Painting replayed on a recording canvas: the hover-colour rule, selection colours, glyphs where
// layout, the caret and clicks put them, marks, drawing only the visible band, and what shows when
// drawing fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "recording_canvas.h"
#include "rtf_reader_fixture.h"
#include "richtext/document/text_clusters.h"
#include "richtext/selection/hit_test.h"
#include "richtext/view/run_colors.h"
#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using testing::ViewFixture;

TEST(RunColors, HoverSelectionAndNormalColours) {
    StyleSheet sheet;  // hover colour red, selection in the system highlight colours
    TextStyle plain;
    plain.color = Color::fromRgb(0x000001);
    TextStyle link = plain;
    link.jump = true;
    link.backColor = Color::fromRgb(0x408080);
    TextStyle own = link;
    own.hoverColor = Color::fromRgb(0xFFFFCE);
    own.hoverBackColor = Color::fromRgb(0x0000FF);
    StyleSheet noHover;
    noHover.hoverColor = Color::none();
    const Color highlight = Color::fromSystem(SystemColor::Highlight);
    const Color highlightText = Color::fromSystem(SystemColor::HighlightText);
    const struct {
        const char* note;
        const TextStyle& style;
        const StyleSheet& sheet;
        bool hovered, selected;
        RunColors expected;
    } cases[] = {
        {"normal link: its colour and background", link, sheet, false, false, {plain.color, link.backColor}},
        {"hovered link without its own: the sheet's colour, no background", link, sheet, true, false,
         {Color::fromRgb(0xFF0000), Color::none()}},
        {"hovered link with its own hover colours", own, sheet, true, false,
         {Color::fromRgb(0xFFFFCE), Color::fromRgb(0x0000FF)}},
        {"no hover colour anywhere: the normal colour", link, noHover, true, false, {plain.color, Color::none()}},
        {"selection wins over hovering", own, sheet, true, true, {highlightText, highlight}},
        {"text that is no link never hovers", plain, sheet, true, false, {plain.color, Color::none()}},
    };
    for (const auto& c : cases) EXPECT_EQ(runColors(c.style, c.sheet, c.hovered, c.selected), c.expected) << c.note;
}

std::vector<CanvasCall> textCalls(const RecordingCanvas& canvas, std::u16string_view text) {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : canvas.of(CanvasCall::Text))
        if (c.text == text) out.push_back(c);
    return out;
}

TEST(ViewHover, AllPiecesOfTheLinkUnderTheMouseRepaintInTheHoverColour) {
    ViewFixture f;
    f.doc.linkTargets.push_back(u"x");
    f.doc.appendText(u"go ", 0, 0, true);
    f.doc.appendText(u"linkone ", 2, 0, false, 0);
    f.doc.appendText(u"linktwo", 2, 0, false, 0);  // the same link, wrapped to the next line
    f.show(110, 100);
    ASSERT_EQ(f.view.displayList().lines.size(), 2u);
    ViewActions a = f.view.onMouseMove(ViewFixture::at(4), 0, false);
    EXPECT_TRUE(a.repaint.has_value());
    EXPECT_EQ(a.cursor, Cursor::Hand);
    ASSERT_TRUE(f.view.hoveredLink().has_value());
    RecordingCanvas canvas;
    f.view.paint(canvas, {0, 0, 110, 100});
    const Color red = Color::fromRgb(0xFF0000);
    EXPECT_EQ(textCalls(canvas, u"linkone ").at(0).color, red);
    EXPECT_EQ(textCalls(canvas, u"linktwo").at(0).color, red);
    EXPECT_EQ(textCalls(canvas, u"go ").at(0).color, f.sheet.text(0).color);

    EXPECT_TRUE(f.view.onMouseMove(ViewFixture::at(1), 0, false).repaint.has_value());
    EXPECT_FALSE(f.view.hoveredLink().has_value());
    EXPECT_FALSE(f.view.onMouseMove(ViewFixture::at(0), 0, false).repaint.has_value());  // nothing changed
}

// A view of an RTF string read with the view's real sheet and settings, laid out on fixed metrics.
struct RtfView {
    RtfView(std::string_view rtf, int width, int height) : loaded(rtf_fixture::load(rtf)), view(loaded.sheet, metrics) {
        view.setDocument(&loaded.doc);
        view.setClientSize(width, height);
        view.relayout();
    }
    rtf_fixture::Loaded loaded;
    FixedAdvanceMetrics metrics;
    ViewController view;
};

// Green underlined Arial 10 outside any hyperlink takes the sheet's link style 4 when read, and
// then behaves as link text: the hand over it, the sheet's red while the mouse is over it.
TEST(ViewHover, TextInTheLinkStyleOutsideAHyperlinkActsAsALink) {
    RtfView shown("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green128\\blue0;}\\f0\\fs20 plain "
                  "{\\ul\\cf1 green}\\par}",
                  300, 100);
    const rtf_fixture::Loaded& loaded = shown.loaded;
    ASSERT_TRUE(loaded.result.ok());
    ViewController& view = shown.view;
    // Pieces: "plain " then "green"; a point in each.
    const DisplayList& list = view.displayList();
    ASSERT_EQ(list.pieces.size(), 2u);
    ASSERT_EQ(loaded.doc.items[size_t(list.pieces[1].item)].styleNo, 4);
    const int top = int(list.lines[0].top);
    const Point overPlain{list.pieces[0].x + 2, top + 2}, overGreen{list.pieces[1].x + 2, top + 2};
    EXPECT_EQ(view.cursorAt(overPlain), Cursor::IBeam);
    EXPECT_EQ(view.onMouseMove(overGreen, 0, false).cursor, Cursor::Hand);
    RecordingCanvas canvas;
    view.paint(canvas, {0, 0, 300, 100});
    const auto texts = canvas.of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].color, Color::fromRgb(0xFF0000));
    EXPECT_EQ(texts[0].color, loaded.sheet.text(loaded.doc.items[size_t(list.pieces[0].item)].styleNo).color);
    view.onMouseMove(overPlain, 0, false);
    RecordingCanvas after;
    view.paint(after, {0, 0, 300, 100});
    EXPECT_EQ(after.of(CanvasCall::Text).at(1).color, Color::fromRgb(0x008000));
}

TEST(ViewPaint, SelectedTextIsDrawnInTheSelectionColoursEvenWithoutFocus) {
    ViewFixture f;
    f.paragraphs({u"abcdef"});
    f.show();
    f.view.onMouseDown(MouseButton::Left, ViewFixture::at(2), 0, 0);
    f.view.onMouseMove(ViewFixture::at(4), 0, true);
    f.view.onMouseUp(MouseButton::Left, ViewFixture::at(4), 0);
    RecordingCanvas canvas;
    f.view.paint(canvas, {0, 0, 200, 100});
    auto fills = canvas.of(CanvasCall::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, Color::fromRgb(0xFFFFFF));  // the view's background
    EXPECT_EQ(fills[1].rect, (Rect{25, 5, 45, 25}));      // "cd"
    EXPECT_EQ(fills[1].color, f.sheet.selectionColor);
    // Unselected parts in the text colour, the selected part clipped and in the selection text colour.
    auto texts = canvas.of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].color, f.sheet.selectionTextColor);
    EXPECT_EQ(canvas.of(CanvasCall::PushClip)[1].rect, (Rect{25, 5, 45, 25}));
}

// Letter spacing and justification widen a run after the font measured it. Painting, the caret and
// hit-testing must widen it as layout did: the drawn advances fill the piece layout sized, and each
// cluster is drawn where the caret of its offset stands and where a click on it maps back.
TEST(ViewPaint, JustifiedLetterSpacedClustersAreDrawnWhereTheCaretAndClicksFindThem) {
    RtfView shown("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qj\\f0\\fs20\\expnd12 aa bb e\\u769?e cc "
                  "{\\b dd ee e\\u769?} ff gg {\\expnd0 hh ii} jj kk ll mm nn oo pp\\par}",
                  200, 300);
    const Document& doc = shown.loaded.doc;
    ASSERT_TRUE(shown.loaded.result.ok());
    RecordingCanvas canvas;
    shown.view.paint(canvas, {0, 0, 200, 300});
    const auto drawn = canvas.of(CanvasCall::Text);

    Layouter layouter(shown.loaded.sheet, shown.metrics);
    const DisplayList& list = shown.view.displayList();
    int spaced = 0, justified = 0;
    for (const Line& line : list.lines) {
        for (uint32_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
            const Piece& p = list.pieces[k];
            if (p.kind != PieceKind::Text || p.length == 0) continue;
            spaced += p.letterSpacing != 0;
            justified += p.justifiedSpaces > 0;
            const std::u16string_view text = itemText(doc, doc.items[size_t(p.item)]);
            const std::u16string_view run = text.substr(p.start, p.length);
            auto call = std::find_if(drawn.begin(), drawn.end(), [&](const CanvasCall& c) {
                return c.text == run && c.points[0].x == p.x;
            });
            ASSERT_NE(call, drawn.end()) << "piece " << k;
            ASSERT_EQ(call->advances.size(), run.size());
            int x = p.x;
            for (uint32_t u = 0; u < p.length; x += call->advances[u++]) {
                if (isClusterContinuation(text, p.start + u)) continue;
                const TextPos at{p.item, p.start + u};
                SCOPED_TRACE(::testing::Message() << "piece " << k << ", offset " << at.offset);
                EXPECT_EQ(caretRect(layouter, list, at).left, x);
                EXPECT_EQ(hitTest(layouter, list, {x, line.top + 1}).position.at, at);
            }
            EXPECT_EQ(x, p.right()) << "piece " << k << ": drawn advances against the width laid out";
        }
    }
    EXPECT_GT(spaced, 0);
    EXPECT_GT(justified, 1);
}

class ViewMarks : public ::testing::Test, public ViewFixture {
protected:
    void SetUp() override {
        paragraphs({u"first", u"second", u"third"});
        doc.checkpoints = {u"a", u"b"};
        doc.setCheckpoint(1, 0);
        doc.items.edit(2).flags |= kPageBreakBefore;
        doc.trailingCheckpoint = 1;
        show(200, 100);
    }
};

TEST_F(ViewMarks, CheckpointsAndPageBreaksAreDrawnOverTheText) {
    RecordingCanvas canvas;
    view.paint(canvas, {0, 0, 200, 100});
    const Color lime = sheet.checkpointColor;
    auto dotted = canvas.of(CanvasCall::DottedLine);
    ASSERT_EQ(dotted.size(), 2u);
    // The checkpoint: across the whole width at the top of its line, a dot at the item's left edge.
    EXPECT_EQ(dotted[0].points, (std::vector<Point>{{0, 25}, {200, 25}}));
    EXPECT_EQ(dotted[0].color, lime);
    auto dots = canvas.of(CanvasCall::Ellipse);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].rect, (Rect{3, 23, 7, 27}));
    EXPECT_EQ(dots[0].color, lime);
    // The final checkpoint: only the line, at the bottom of the last line.
    EXPECT_EQ(dotted[1].points, (std::vector<Point>{{0, 65}, {200, 65}}));
    // The page break: a button-shadow line to 8 px before the right edge, then an 8 x 8 triangle.
    auto lines = canvas.of(CanvasCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 45}, {192, 45}}));
    EXPECT_EQ(lines[0].color, Color::fromSystem(SystemColor::ButtonShadow));
    auto triangles = canvas.of(CanvasCall::Polygon);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].points, (std::vector<Point>{{192, 41}, {200, 45}, {192, 49}}));
    // Marks come after the text they mark.
    EXPECT_EQ(canvas.calls.back().kind, CanvasCall::DottedLine);
}

TEST_F(ViewMarks, OnlyTheVisibleBandIsDrawn) {
    RecordingCanvas canvas;
    view.paint(canvas, {0, 30, 200, 40});  // inside the second line, away from every mark
    auto texts = canvas.of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"second");
    EXPECT_TRUE(canvas.of(CanvasCall::DottedLine).empty());
    EXPECT_TRUE(canvas.of(CanvasCall::Polygon).empty());

    for (int i = 0; i < 10; ++i) paragraphs({u"more"});
    show(200, 100);
    view.onScroll(ScrollBar::Vertical, ScrollKind::ThumbPosition, 60);
    RecordingCanvas scrolled;
    view.paint(scrolled, {0, 0, 183, 100});
    auto visible = scrolled.of(CanvasCall::Text);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible[0].points[0], (Point{5, 45 + 16 - 60}));  // the third line, partly in sight
    EXPECT_LE(visible.size(), 6u);
}

// A canvas that throws part way through a paint: whatever was drawn goes under the view's
// background, every clip pushed is dropped, and "Error: " with the message shows in red Arial 10
// at the view's top-left corner, scrolled or not.
TEST(ViewPaint, AFailureWhileDrawingShowsTheErrorInRedArial10) {
    const struct {
        const char* note;
        CanvasCall::Kind failOn;
        bool clipOpen;  // at the failure
    } cases[] = {
        {"the background, first of all", CanvasCall::FillRect, false},
        {"text inside the selection's clip", CanvasCall::Text, true},
        {"a mark, drawn last", CanvasCall::DottedLine, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ViewFixture f;
        for (int i = 0; i < 10; ++i) f.paragraphs({u"abcdef"});
        f.doc.checkpoints = {u"a"};
        f.doc.setCheckpoint(7, 0);
        f.show(200, 100);
        f.view.onScroll(ScrollBar::Vertical, ScrollKind::ThumbPosition, 100);
        f.view.onMouseDown(MouseButton::Left, ViewFixture::at(2), 0, 0);
        f.view.onMouseMove(ViewFixture::at(4), 0, true);
        f.view.onMouseUp(MouseButton::Left, ViewFixture::at(4), 0);
        RecordingCanvas canvas;
        canvas.failOn = c.failOn;
        canvas.failure = "h\xE1\xBB\x8Fng";
        const Rect clip{0, 10, 183, 90};
        f.view.paint(canvas, clip);

        ASSERT_GE(canvas.calls.size(), 3u);
        const CanvasCall* fallback = &canvas.calls[canvas.calls.size() - 3];
        int open = 0;
        for (const CanvasCall* call = canvas.calls.data(); call != fallback; ++call)
            open += call->kind == CanvasCall::PushClip ? 1 : call->kind == CanvasCall::PopClip ? -1 : 0;
        EXPECT_EQ(open > 0, c.clipOpen) << "clips still pushed when it failed";
        EXPECT_EQ(fallback[0].kind, CanvasCall::Reset);
        EXPECT_EQ(fallback[1].kind, CanvasCall::FillRect);
        EXPECT_EQ(fallback[1].rect, clip);
        EXPECT_EQ(fallback[1].color, Color::fromRgb(0xFFFFFF));
        const CanvasCall& text = fallback[2];
        EXPECT_EQ(text.kind, CanvasCall::Text);
        EXPECT_EQ(text.text, u"Error: h\u1ECFng");
        EXPECT_EQ(text.color, Color::fromRgb(0xFF0000));
        const FixedAdvanceMetrics::Face& face = f.metrics.face(text.font);
        EXPECT_EQ(face.name, u"Arial");
        EXPECT_EQ(face.sizeDouble, 20);
        EXPECT_EQ(face.style, 0);
        EXPECT_EQ(text.points, (std::vector<Point>{{0, 16}})) << "its top at the view's top, baseline an ascent down";
    }
}

// What the fallback cannot draw either goes to the window procedure's guard.
TEST(ViewPaint, AFallbackThatFailsTooReachesTheCaller) {
    ViewFixture f;
    f.paragraphs({u"abcdef"});
    f.show();
    RecordingCanvas canvas;
    canvas.failOn = CanvasCall::Text;
    canvas.failures = 2;
    EXPECT_THROW(f.view.paint(canvas, {0, 0, 200, 100}), std::runtime_error);
}

}  // namespace
}  // namespace jov::richtext
