// Mouse rules of the view: character and word-snapping drags, the margin strip, double and
// triple clicks, Shift, presses inside the selection, the right button, cursors, auto-scroll.
#include <gtest/gtest.h>

#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::ViewFixture;

// Feeds mouse events straight into the view and checks the selection, the cursor and the returned
// actions. The fixture tests start from two paragraphs of 15 and 11 characters and build their
// points from column and line, so expected offsets can be counted off the text. A press holds
// until a release is sent, and the moves between them report the button as down. The auto-scroll
// tests build their own documents and window sizes and call onTimer() by hand, so scrolling
// advances one exact step at a time.
class ViewMouse : public ::testing::Test, public ViewFixture {
protected:
    void SetUp() override {
        paragraphs({u"hello world foo", u"second line"});
        show();
    }
    // Each press comes 1000 after the stored time, so it stays clear of the triple-click window
    // unless a test passes its own times.
    void press(Point p, uint8_t modifiers = 0) { view.onMouseDown(MouseButton::Left, p, modifiers, time += 1000); }
    void drag(Point p) { view.onMouseMove(p, 0, true); }
};

TEST_F(ViewMouse, WordSnappingWhileDragging) {
    press(at(1));  // in "hello", between h and e
    // One drag runs through all the steps without a release, so their order matters. The view has
    // to remember the pressed offset 1 even while "hello" is selected whole: going back to offset
    // 2 gives 1 to 2, not 0 to 2.
    const struct {
        const char* note;
        Point to;
        DocRange expected;
    } steps[] = {
        {"inside the start word: by characters", at(3), range(0, 1, 0, 3)},
        {"out of the start word: it is taken whole, the end snaps to the word's end", at(7), range(0, 0, 0, 11)},
        {"on a space: no word to snap to", at(11), range(0, 0, 0, 11)},
        {"into the next word", at(13), range(0, 0, 0, 15)},
        {"back into the start word: characters again", at(2), range(0, 1, 0, 2)},
        {"before the start point inside the word", at(0), range(0, 0, 0, 1)},
    };
    for (const auto& step : steps) {
        drag(step.to);
        EXPECT_EQ(selected(), step.expected) << step.note;
    }
    view.onMouseUp(MouseButton::Left, at(0), 0);
}

TEST_F(ViewMouse, DraggingBackwardsSnapsToWordStarts) {
    press(at(8));  // in "world"
    drag(at(1));
    EXPECT_EQ(selected(), range(0, 0, 0, 11));  // "hello world": whole start word, snapped start
}

TEST_F(ViewMouse, DragStartingOutsideAWordGoesByCharacters) {
    press(at(5));  // on the space after "hello"
    drag(at(8));
    // Offset 5 touches the end of "hello" but does not count as inside it, so the end stays at 8
    // instead of snapping on to 11.
    EXPECT_EQ(selected(), range(0, 5, 0, 8));
}

TEST_F(ViewMouse, MarginStripSelectsLinesAndDragExtendsByLines) {
    // The text starts at x = 5, so x = 2 falls in the strip beside it; at() is used only to pick
    // the line.
    press({2, at(0, 0).y});
    EXPECT_EQ(selected(), range(0, 0, 0, 15));
    drag({2, at(0, 1).y});
    EXPECT_EQ(selected(), range(0, 0, 1, 11));
    EXPECT_EQ(view.cursorAt({2, 10}), Cursor::RightArrow);
}

TEST_F(ViewMouse, DoubleClickSelectsTheWordAndAQuickThirdPressTheParagraph) {
    press(at(8));
    view.onMouseUp(MouseButton::Left, at(8), 0);
    // The double click is stamped 100 after the press and the third press 200 after the double
    // click, which is close enough for a triple click.
    view.onDoubleClick(MouseButton::Left, at(8), 0, time + 100);
    EXPECT_EQ(selected(), range(0, 6, 0, 11));
    view.onMouseUp(MouseButton::Left, at(8), 0);
    view.onMouseDown(MouseButton::Left, at(8), 0, time + 300);
    EXPECT_EQ(selected(), range(0, 0, 0, 15));
    view.onMouseUp(MouseButton::Left, at(8), 0);

    // Too late for a triple click: an ordinary press.
    view.onDoubleClick(MouseButton::Left, at(8), 0, time + 1000);
    // A gap of 600 is too long, so the word's selection gives way to a bare caret.
    view.onMouseDown(MouseButton::Left, at(1), 0, time + 1000 + 600);
    EXPECT_TRUE(selected().empty());
}

TEST_F(ViewMouse, ShiftPressExtendsFromTheAnchor) {
    click(at(2));
    // The plain click sets the anchor at offset 2 of the first paragraph; the Shift click moves
    // only the other end.
    click(at(3, 1), kShift);
    EXPECT_EQ(selected(), range(0, 2, 1, 3));
}

TEST_F(ViewMouse, PressInsideTheSelectionStartsADragOutOrCollapsesOnRelease) {
    view.onDoubleClick(MouseButton::Left, at(8), 0, 0);
    view.onMouseUp(MouseButton::Left, at(8), 0);
    ASSERT_EQ(selected(), range(0, 6, 0, 11));
    EXPECT_EQ(view.cursorAt(at(7)), Cursor::Arrow);

    press(at(7));
    EXPECT_EQ(selected(), range(0, 6, 0, 11));  // no reselection on the press
    EXPECT_FALSE(view.onMouseMove({at(7).x + 2, at(7).y}, 0, true).startDragOut);  // within half the threshold
    // Two pixels still count as a click and three start the drag-out. The selection has to
    // survive, since it is what gets dragged.
    ViewActions a = view.onMouseMove({at(7).x + 3, at(7).y}, 0, true);
    EXPECT_TRUE(a.startDragOut);
    EXPECT_EQ(selected(), range(0, 6, 0, 11));

    // With no move in between, the release drops the selection and puts the caret at the clicked
    // offset.
    press(at(9));
    view.onMouseUp(MouseButton::Left, at(9), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(view.selection().caret.at, (TextPos{0, 9}));
}

TEST_F(ViewMouse, RightButtonKeepsTheSelectionInsideAndRemovesItOutside) {
    view.onDoubleClick(MouseButton::Left, at(8), 0, 0);
    view.onMouseUp(MouseButton::Left, at(8), 0);
    EXPECT_TRUE(view.onMouseDown(MouseButton::Right, at(7), 0, 0).takeFocus);
    view.onMouseUp(MouseButton::Right, at(7), 0);
    EXPECT_EQ(selected(), range(0, 6, 0, 11));
    // The release decides by its own point: 7 lies within 6 to 11 and keeps the selection, 13 lies
    // outside it.
    view.onMouseUp(MouseButton::Right, at(13), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(view.selection().caret.at, (TextPos{0, 13}));
}

TEST_F(ViewMouse, ClickOnLinkTextIsAnOrdinaryClick) {
    doc.clear();
    doc.appendText(u"see ", 0, 0, true);
    // The target goes in before the text because the last argument of the second appendText, 0, is
    // its index.
    doc.linkTargets.push_back(u"http://example.invalid/");
    doc.appendText(u"link", 2, 0, false, 0);
    show();
    EXPECT_EQ(view.cursorAt(at(5)), Cursor::Hand);
    EXPECT_EQ(view.cursorAt(at(1)), Cursor::IBeam);
    // Selects "see" first, so that the empty selection below shows the click on the link collapsed
    // it.
    view.onDoubleClick(MouseButton::Left, at(1), 0, 0);
    view.onMouseUp(MouseButton::Left, at(1), 0);
    ViewActions a = click(at(5));
    EXPECT_TRUE(selected().empty());
    // Column 5 is one past the four characters of "see ", hence item 1, offset 1.
    EXPECT_EQ(view.selection().caret.at, (TextPos{1, 1}));
    EXPECT_FALSE(a.copy || a.beep || a.startDragOut);
}

TEST(ViewAutoScroll, DraggingBeyondTheEdgesScrollsByTimer) {
    ViewFixture f;
    for (int i = 0; i < 40; ++i) f.paragraphs({u"line"});  // 40 lines of 20 px
    f.show(200, 100);
    ViewActions a = f.view.onMouseDown(MouseButton::Left, ViewFixture::at(1), 0, 0);
    EXPECT_TRUE(a.captureMouse);
    // The last row of the view is 99, so y = 110 is 11 px outside.
    EXPECT_TRUE(f.view.onMouseMove({20, 110}, 0, true).startTimer);  // 11 px below the view
    f.view.onTimer();
    EXPECT_EQ(f.view.scrollPosition().y, 10);                          // one unit
    EXPECT_EQ(f.view.selection().caret.at.item, 5);                   // the selection follows
    f.view.onMouseMove({20, 150}, 0, true);                           // 51 px below
    f.view.onTimer();
    // The step grows with the distance: 10 + 100 = 110. The timer works from the last reported
    // point, so it needs no new move.
    EXPECT_EQ(f.view.scrollPosition().y, 110);                         // ten units
    EXPECT_TRUE(f.view.onMouseMove({20, 50}, 0, true).stopTimer);
    a = f.view.onMouseUp(MouseButton::Left, {20, 50}, 0);
    EXPECT_TRUE(a.releaseMouse);
}

TEST(ViewAutoScroll, SidewaysOnlyWhenThereIsAHorizontalBar) {
    ViewFixture f;
    f.paragraphs({u"line"});
    f.show(200, 100);
    f.view.onMouseDown(MouseButton::Left, ViewFixture::at(1), 0, 0);
    EXPECT_FALSE(f.view.onMouseMove({230, 20}, 0, true).startTimer);  // nothing to scroll to
    // Ends the drag before the document changes under it.
    f.view.onMouseUp(MouseButton::Left, {230, 20}, 0);

    // The text wraps, so it takes a picture of 500 px in a view of 200 to bring up the horizontal
    // bar.
    f.doc.pictures.push_back({PictureFormat::Png, {}, 500, 10});
    f.doc.appendItem(ItemKind::Picture, -1, 0, true, 0);
    f.paragraphs({u"a long line of text after the picture, wrapped"});
    f.show(200, 200);  // tall enough for no vertical bar
    ASSERT_TRUE(f.view.scrollBars().horizontal.visible);
    f.view.onMouseDown(MouseButton::Left, ViewFixture::at(1), 0, 0);
    EXPECT_TRUE(f.view.onMouseMove({210, 20}, 0, true).startTimer);  // 11 px right of the view
    f.view.onTimer();
    EXPECT_EQ(f.view.scrollPosition(), (DocPoint{10, 0}));
    f.view.onMouseMove({260, 20}, 0, true);                          // 61 px right
    f.view.onTimer();
    EXPECT_EQ(f.view.scrollPosition(), (DocPoint{110, 0}));
    f.view.onMouseMove({-5, 20}, 0, true);                           // back past the left edge
    f.view.onTimer();
    // Only just past the edge, so one unit back: 110 - 10 = 100.
    EXPECT_EQ(f.view.scrollPosition(), (DocPoint{100, 0}));
    EXPECT_TRUE(f.view.onMouseMove({20, 20}, 0, true).stopTimer);
}

}  // namespace
}  // namespace jov::richtext
