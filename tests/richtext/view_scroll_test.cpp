// Scroll bars that show only when needed (and the relayout that a vertical bar forces), wheel
// notches, and the scroll-bar commands.
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::ViewFixture;

TEST(ViewScrollBars, ShowOnlyWhenNeeded) {
    constexpr const char16_t* kLong = u"some_words_that_do_not_wrap_at_spaces_but_by_characters";
    const struct {
        const char* note;
        int paragraphs;
        const char16_t* text;
        int pictureWidth;  // 0: none
        bool vertical, horizontal;
        int layoutWidth;
    } cases[] = {
        {"empty document: a plain white area", 0, u"", 0, false, false, 200},
        {"short document", 3, u"short", 0, false, false, 200},
        {"taller than the view: vertical bar, laid out narrower", 10, u"short", 0, true, false, 200 - 17},
        {"long lines of text never need a horizontal bar", 1, kLong, 0, false, false, 200},
        {"a picture wider than the text area", 1, u"short", 250, false, true, 200},
        {"wide picture and tall text", 10, u"short", 250, true, true, 200 - 17},
    };
    for (const auto& c : cases) {
        ViewFixture f;
        for (int i = 0; i < c.paragraphs; ++i) f.paragraphs({c.text});
        if (c.pictureWidth) {
            f.doc.pictures.push_back({PictureFormat::Png, {}, c.pictureWidth, 10});
            f.doc.appendItem(ItemKind::Picture, -1, 0, true, 0);
        }
        f.show(200, 100);
        ScrollBars bars = f.view.scrollBars();
        EXPECT_EQ(bars.vertical.visible, c.vertical) << c.note;
        EXPECT_EQ(bars.horizontal.visible, c.horizontal) << c.note;
        EXPECT_EQ(f.view.displayList().layoutWidth, c.layoutWidth) << c.note;
        EXPECT_EQ(bars.vertical.size, f.view.displayList().height) << c.note;
        EXPECT_EQ(bars.vertical.page, f.view.viewHeight()) << c.note;
    }
}

TEST(ViewScrollBars, ResizingRelaysOutAndHidesTheBarWhenTheTextFits) {
    ViewFixture f;
    for (int i = 0; i < 4; ++i) f.paragraphs({u"abcdefghij abcdefghij"});  // 2 lines each at 100 px
    f.show(110 + 17, 150);  // 8 lines = 170 px > 150: bar, text area 100 px
    EXPECT_TRUE(f.view.scrollBars().vertical.visible);
    EXPECT_EQ(f.view.displayList().lines.size(), 8u);
    ViewActions a = f.view.setClientSize(300, 150);  // one line each now: fits, bar gone
    EXPECT_TRUE(a.scrollBarsChanged);
    EXPECT_TRUE(a.repaint.has_value());
    EXPECT_FALSE(f.view.scrollBars().vertical.visible);
    EXPECT_EQ(f.view.displayList().layoutWidth, 300);
    EXPECT_EQ(f.view.displayList().lines.size(), 4u);
}

class ViewScrolling : public ::testing::Test, public ViewFixture {
protected:
    void SetUp() override {
        for (int i = 0; i < 50; ++i) paragraphs({u"line"});  // 5 + 1000 + 5 px
        show(200, 100);
    }
    int64_t y() const { return view.scrollPosition().y; }
};

// The hidden system caret that magnifiers follow is placed in client pixels: it moves with the scroll.
TEST_F(ViewScrolling, CaretRectangleIsInClientPixels) {
    click(at(2, 3));
    EXPECT_EQ(view.caretClientRect().left, 5 + 20);
    EXPECT_EQ(view.caretClientRect().top, 5 + 3 * 20);
    EXPECT_EQ(view.caretClientRect().height(), 20);
    view.onWheel(-120, 3);  // 20 px down
    ASSERT_EQ(y(), 20);
    EXPECT_EQ(view.caretClientRect().top, 5 + 3 * 20 - 20);

    ViewFixture empty;
    empty.show();
    EXPECT_TRUE(empty.view.caretClientRect().empty()) << "nothing laid out: no caret";
}

TEST_F(ViewScrolling, WheelNotchesScrollTwoUnitsPerThreeLines) {
    view.onWheel(-120, 3);
    EXPECT_EQ(y(), 20);
    view.onWheel(-120, 6);
    EXPECT_EQ(y(), 60);
    view.onWheel(-60, 3);  // half notches add up
    view.onWheel(-60, 3);
    EXPECT_EQ(y(), 80);
    view.onWheel(120, 3);
    EXPECT_EQ(y(), 60);
    view.onWheel(-120, -1);  // a screen per notch
    EXPECT_EQ(y(), 160);
    view.onWheel(120 * 100, 3);
    EXPECT_EQ(y(), 0);  // never above the top
}

TEST_F(ViewScrolling, ScrollBarCommands) {
    const struct {
        ScrollKind kind;
        int position;
        int expected;
    } steps[] = {
        {ScrollKind::LineDown, 0, 10},    {ScrollKind::PageDown, 0, 110}, {ScrollKind::LineUp, 0, 100},
        {ScrollKind::ThumbTrack, 333, 333}, {ScrollKind::End, 0, 333},     {ScrollKind::Bottom, 0, 1010 - 100},
        {ScrollKind::LineDown, 0, 910},   {ScrollKind::Top, 0, 0},        {ScrollKind::PageUp, 0, 0},
    };
    for (const auto& step : steps) {
        view.onScroll(ScrollBar::Vertical, step.kind, step.position);
        EXPECT_EQ(y(), step.expected) << int(step.kind);
    }
    EXPECT_EQ(view.scrollBars().vertical.position, 0);
    view.onScroll(ScrollBar::Horizontal, ScrollKind::LineDown, 0);
    EXPECT_EQ(view.scrollPosition().x, 0);  // nothing to scroll sideways
}

// A document taller than an int holds (2,100 paragraphs with the largest space before: 2.2 billion
// pixels) keeps a working bar, in units of more than a pixel, and its end can be reached and drawn.
class ViewTallDocument : public ::testing::Test, public ViewFixture {
protected:
    void SetUp() override {
        ParaStyle spaced;
        spaced.spaceBefore = 2000000000;  // clamped to kMaxPixels
        const int paraNo = addPara(spaced);
        for (int i = 0; i < 2099; ++i) paragraphs({u"line"}, paraNo);
        paragraphs({u"last"}, paraNo);
        show(200, 100);
    }
    // The texts painted in the view, with their baselines.
    std::vector<std::pair<std::u16string, int>> paintedTexts() {
        testing::RecordingCanvas canvas;
        view.paint(canvas, {0, 0, 200, 100});
        std::vector<std::pair<std::u16string, int>> out;
        for (const auto& call : canvas.of(testing::CanvasCall::Text)) out.push_back({call.text, call.points[0].y});
        return out;
    }
    int64_t height() const { return view.displayList().height; }
    int64_t y() const { return view.scrollPosition().y; }
};

TEST_F(ViewTallDocument, ScrollBarStaysWithinAnInt) {
    ASSERT_GT(height(), int64_t(INT32_MAX));
    const ScrollBarState bar = view.scrollBars().vertical;
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.pixels, 3);  // the fewest pixels per unit that keep the range within 2^30
    EXPECT_EQ(bar.size, (height() + 2) / 3);
    EXPECT_EQ(bar.page, 33);
    EXPECT_EQ(bar.position, 0);

    view.onScroll(ScrollBar::Vertical, ScrollKind::ThumbTrack, 500000000);
    EXPECT_EQ(y(), 1500000000);
    EXPECT_EQ(view.scrollBars().vertical.position, 500000000);
    view.onScroll(ScrollBar::Vertical, ScrollKind::ThumbPosition, bar.size - bar.page);
    EXPECT_EQ(y(), height() - 100) << "the thumb at its end shows the end";
    view.onScroll(ScrollBar::Vertical, ScrollKind::LineUp, 0);
    EXPECT_EQ(y(), height() - 100 - kScrollUnit);
}

TEST_F(ViewTallDocument, CtrlEndShowsAndDrawsTheLastLine) {
    view.onKey(Key::End, kControl);
    EXPECT_EQ(y(), height() - 100);
    const Line& last = view.displayList().lines.back();
    const Rect caret = view.caretClientRect();
    EXPECT_EQ(caret.top, int(last.top - y()));
    EXPECT_EQ(caret.left, 5 + 40);
    EXPECT_TRUE((Rect{0, 0, 200, 100}).contains({caret.left, caret.top}));
    EXPECT_EQ(paintedTexts(), (std::vector<std::pair<std::u16string, int>>{{u"last", int(last.baseline - y())}}));
    // Clicking there and moving up cross the space before the line.
    click({5 + 22, caret.top + 10});
    EXPECT_EQ(view.selection().caret.at, (TextPos{2099, 2}));
    view.onKey(Key::Up, 0);
    EXPECT_EQ(view.selection().caret.at, (TextPos{2098, 2}));
    EXPECT_EQ(paintedTexts(), (std::vector<std::pair<std::u16string, int>>{{u"line", 16}}))
        << "the line above shown at the top";
    view.onKey(Key::Home, kControl);
    EXPECT_EQ(y(), 0);
}

}  // namespace
}  // namespace jov::richtext
