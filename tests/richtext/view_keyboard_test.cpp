// Keyboard rules of the read-only view: caret moves with and without Shift and Ctrl, scrolling
// with Ctrl+Up/Down, copy, and the refused editing keys.
#include <gtest/gtest.h>

#include "richtext/selection/hit_test.h"
#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::ViewFixture;

// Sends keys to a real view controller over a laid-out document and checks the caret, selection,
// scroll position and the ViewActions returned for the host to carry out. ViewKeyboard works on
// plain wrapped paragraphs, TableKeys on a table with another nested in it. Keys act on one live
// view, so each step starts from the caret, selection and remembered x that the previous step
// left, and reordering steps changes what they test.
class ViewKeyboard : public ::testing::Test, public ViewFixture {
protected:
    // At 110 px a line holds ten 10-px characters between the margins, so "hello world" with its
    // 11 has to break. The line starts are then at offsets 0, 6 and 16.
    void SetUp() override {
        paragraphs({u"hello world foo bar", u"second"});  // "hello ", "world foo ", "bar"
        show(110, 100);
    }
    // The offset alone is enough here, as these documents have no tables and the path stays empty.
    TextPos caret() const { return view.selection().caret.at; }
    TextPos key(Key k, uint8_t modifiers = 0) {
        view.onKey(k, modifiers);
        return caret();
    }
};

TEST_F(ViewKeyboard, NavigationKeysMoveTheHiddenCaret) {
    // The expected offsets below depend on this wrapping: three lines for the first paragraph and
    // one for the second.
    ASSERT_EQ(view.displayList().lines.size(), 4u);
    const struct {
        const char* note;
        Key key;
        uint8_t modifiers;
        TextPos expected;
    } steps[] = {
        {"right: one character", Key::Right, 0, {0, 1}},
        {"ctrl+right: next word start", Key::Right, kControl, {0, 6}},
        {"end: end of the wrapped line, before its space", Key::End, 0, {0, 15}},
        {"home: line start", Key::Home, 0, {0, 6}},
        {"down: same x on the next line", Key::Down, 0, {0, 16}},
        {"down: into the next paragraph", Key::Down, 0, {1, 0}},
        {"up keeps the remembered x", Key::Up, 0, {0, 16}},
        {"ctrl+end: document end", Key::End, kControl, {1, 6}},
        {"left: one character back", Key::Left, 0, {1, 5}},
        {"ctrl+left: word start", Key::Left, kControl, {1, 0}},
        {"left at a paragraph start: previous paragraph's end", Key::Left, 0, {0, 19}},
        {"ctrl+home: document start", Key::Home, kControl, {0, 0}},
        {"page down: a page further", Key::PageDown, 0, {1, 0}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(key(step.key, step.modifiers), step.expected) << step.note;
        // A move without Shift takes the anchor along with the caret, so no step may leave a
        // selection behind.
        EXPECT_TRUE(view.selectionRange().empty()) << step.note;
    }
}

// The two extensions add up from the anchor at 0: the next word start at 6, then one character to
// 7. The plain Left then moves one character back from the caret, to 6, and does not jump to the
// selection's start.
TEST_F(ViewKeyboard, ShiftExtendsAndAPlainMoveRemovesTheSelection) {
    key(Key::Right, kShift | kControl);
    key(Key::Right, kShift);
    EXPECT_EQ(selected(), range(0, 0, 0, 7));
    key(Key::Left);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(caret(), (TextPos{0, 6}));
}

TEST_F(ViewKeyboard, CtrlUpAndDownScrollWithoutMovingTheCaret) {
    for (int i = 0; i < 10; ++i) paragraphs({u"more"});
    // Shows the document again because it has grown since SetUp; without a new layout there would
    // be nothing to scroll.
    show(110 + 17, 100);
    // Moves the caret off the document's start, so that a caret reset by scrolling would be
    // noticed.
    key(Key::Right);
    ViewActions a = view.onKey(Key::Down, kControl);
    EXPECT_EQ(view.scrollPosition().y, kScrollUnit);
    EXPECT_TRUE(a.scrollBarsChanged);
    EXPECT_EQ(caret(), (TextPos{0, 1}));
    view.onKey(Key::Up, kControl);
    EXPECT_EQ(view.scrollPosition().y, 0);
}

TEST_F(ViewKeyboard, TheViewScrollsToKeepTheCaretInSight) {
    for (int i = 0; i < 10; ++i) paragraphs({u"more"});
    show(110 + 17, 100);
    key(Key::End, kControl);
    // The caret is on the last line, yet the view goes to the very end of the document and not
    // just to that line's bottom.
    EXPECT_EQ(view.scrollPosition().y, view.displayList().height - 100);  // the bottom margin too
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    // Five 20-px lines make up the whole 100-px view, so by the fifth Up the caret's line has
    // passed the top edge and the view must follow.
    key(Key::Up);
    // The last line has index size - 1, and five lines up from it is size - 6. The view scrolls
    // only until that line's top meets its own top edge.
    const int caretTop = view.displayList().lines[view.displayList().lines.size() - 6].top;
    EXPECT_EQ(view.scrollPosition().y, caretTop);
    key(Key::Home, kControl);
    EXPECT_EQ(view.scrollPosition().y, 0);
}

TEST_F(ViewKeyboard, CopyNeedsASelection) {
    EXPECT_FALSE(view.onKey(Key::C, kControl).copy);
    key(Key::Right, kShift);
    EXPECT_TRUE(view.onKey(Key::C, kControl).copy);
    // Copying leaves the selection in place, or this second copy would have nothing to take.
    EXPECT_TRUE(view.onKey(Key::Insert, kControl).copy);
    EXPECT_FALSE(view.onKey(Key::C, 0).copy);
}

TEST_F(ViewKeyboard, EditingKeysAreRefusedWithTheSoundAndChangeNothing) {
    // Selects "hello " first, so that cut, delete and paste have something they could change.
    key(Key::Right, kShift | kControl);
    const DocRange before = selected();
    const struct {
        const char* note;
        Key key;
        uint8_t modifiers;
        bool beep;
    } cases[] = {
        {"tab", Key::Tab, 0, true},
        {"enter", Key::Enter, 0, true},
        {"backspace", Key::Backspace, 0, true},
        {"delete", Key::Delete, 0, true},
        {"cut: shift+delete", Key::Delete, kShift, true},
        {"cut: ctrl+x", Key::X, kControl, true},
        {"paste: ctrl+v", Key::V, kControl, true},
        {"paste: shift+insert", Key::Insert, kShift, true},
        {"undo", Key::Z, kControl, true},
        {"redo", Key::Y, kControl, true},
        {"select all does nothing", Key::A, kControl, false},
        {"escape does nothing", Key::Escape, 0, false},
        {"a plain letter key waits for its character", Key::V, 0, false},
    };
    // All the keys go to the same view, and the selection is compared after each one, so a change
    // is reported at the key that made it.
    for (const auto& c : cases) {
        ViewActions a = view.onKey(c.key, c.modifiers);
        EXPECT_EQ(a.beep, c.beep) << c.note;
        EXPECT_FALSE(a.copy) << c.note;  // cut copies nothing either
        EXPECT_FALSE(a.repaint) << c.note;
        EXPECT_EQ(selected(), before) << c.note;
    }
    // The sound for typed text comes with the character, not with the key. That is why plain V is
    // silent above: one keystroke must not beep twice.
    EXPECT_TRUE(view.onChar(u'a').beep);
    EXPECT_TRUE(view.onChar(u'\u1EC7').beep);
    EXPECT_FALSE(view.onChar(u'\t').beep);   // already refused as a key
    EXPECT_FALSE(view.onChar(0x03).beep);    // Ctrl+C's character
    EXPECT_EQ(selected(), before);
}

// A table of two rows whose first cell of the second row holds a nested table, between two
// paragraphs: the keyboard walks into, through and out of both.
class TableKeys : public ::testing::Test, public ViewFixture {
protected:
    // Builds a cell with one paragraph per string. If tableNo is given, an empty string stands for
    // a table item with that number; without it, an empty string is an empty paragraph. The number
    // refers to the table list of the cell's own document, which the caller has to fill.
    static TableCell cell(std::initializer_list<std::u16string_view> paragraphs, int tableNo = -1) {
        TableCell c;
        c.widthPx = 60;
        c.content = std::make_unique<Document>();
        for (auto text : paragraphs) {
            if (text.empty() && tableNo >= 0) c.content->appendItem(ItemKind::Table, -1, 0, true, tableNo);
            else c.content->appendText(text, 0, 0, true);
        }
        return c;
    }
    void SetUp() override {
        Table nested;
        nested.rows.emplace_back();
        nested.rows[0].cells.push_back(cell({u"gh"}));
        Table table;
        table.rows.resize(2);
        table.rows[0].cells.push_back(cell({u"ab"}));
        table.rows[0].cells.push_back(cell({u"cdef"}));
        TableCell holder = cell({u"ef", u"", u"ij"}, 0);
        // Number 0 given to cell() above refers to this entry. It has to be added before holder is
        // moved into the row, and before show() lays the document out.
        holder.content->tables.push_back(std::move(nested));
        table.rows[1].cells.push_back(std::move(holder));
        table.rows[1].cells.push_back(cell({u"kl"}));
        doc.tables.push_back(std::move(table));
        doc.appendText(u"top line", 0, 0, true);
        doc.appendItem(ItemKind::Table, -1, 0, true, 0);
        doc.appendText(u"end", 0, 0, true);
        show(200, 110);  // shorter than the document: the view has to follow the caret
    }
    Position caret() const { return view.selection().caret; }

    struct Step {
        const char* note;
        Key key;
        uint8_t modifiers;
        Position expected;
    };
    // After each key, compares the caret's path and offset, then its rectangle. The rectangle from
    // the view must equal the one computed from the display list, moved from document to client
    // coordinates by the scroll position. The last two checks require the caret to lie within the
    // view's height, so the view must have scrolled after it.
    void walk(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            view.onKey(step.key, step.modifiers);
            EXPECT_EQ(caret().path, step.expected.path) << step.note;
            EXPECT_EQ(caret().at, step.expected.at) << step.note;
            const Rect shown = view.caretClientRect();  // client pixels
            EXPECT_EQ((DocRect{shown.left, shown.top, shown.right, shown.bottom}), caretRectInRoot(layouter, view.displayList(), caret())
                                 .offset(-view.scrollPosition().x, -view.scrollPosition().y))
                << step.note;
            EXPECT_GE(shown.top, 0) << step.note;
            EXPECT_LE(shown.bottom, view.viewHeight()) << step.note;
        }
    }
    // Separate from the view, so the expected rectangle does not come from the view's own caret
    // code.
    Layouter layouter{sheet, metrics};

    // Each CellRef is item, row, cell. kNested has the same numbers as kTopLeft but follows
    // kHolder in a path, so its item 1 is counted in the holder cell's document and not in the
    // root.
    static constexpr CellRef kTopLeft{1, 0, 0}, kTopRight{1, 0, 1}, kHolder{1, 1, 0}, kBottomRight{1, 1, 1};
    static constexpr CellRef kNested{1, 0, 0};
};

// In the first walk the remembered x stays at the line start, left of any cell's text, so each
// cell is entered at offset 0. In the second, x 85 lies 17 px into the right-hand cells, whose
// text starts at 68; the nearest stop is 20 px in, offset 2.
TEST_F(TableKeys, UpAndDownGoLineByLineThroughCellsAndRows) {
    walk({
        {"down from the top: into the first row at x", Key::Down, 0, {{kTopLeft}, {0, 0}}},
        {"down: the cell of the next row", Key::Down, 0, {{kHolder}, {0, 0}}},
        {"down: into the nested table", Key::Down, 0, {{kHolder, kNested}, {0, 0}}},
        {"down: out of the nested table, next line of the cell", Key::Down, 0, {{kHolder}, {2, 0}}},
        {"down: out of the table", Key::Down, 0, {{}, {2, 0}}},
        {"down on the last line stays", Key::Down, 0, {{}, {2, 0}}},
        {"up: into the table's last row", Key::Up, 0, {{kHolder}, {2, 0}}},
        {"up: into the nested table from below", Key::Up, 0, {{kHolder, kNested}, {0, 0}}},
        {"up: the nested table's line above", Key::Up, 0, {{kHolder}, {0, 0}}},
        {"up: the row above", Key::Up, 0, {{kTopLeft}, {0, 0}}},
        {"up: out of the table", Key::Up, 0, {{}, {0, 0}}},
    });
    // The remembered x is the view's: from x 85 (end of "top line") the right-hand cells are met,
    // 17 px into their content.
    walk({
        {"end of the first line", Key::End, 0, {{}, {0, 8}}},
        {"down: the second column", Key::Down, 0, {{kTopRight}, {0, 2}}},
        {"down: the second column of the next row", Key::Down, 0, {{kBottomRight}, {0, 2}}},
        {"home on the cell's line", Key::Home, 0, {{kBottomRight}, {0, 0}}},
        {"end on the cell's line", Key::End, 0, {{kBottomRight}, {0, 2}}},
        {"up: x follows the caret again after End", Key::Up, 0, {{kTopRight}, {0, 2}}},
    });
}

// A table has a stop on either side, {1, 0} and {1, 1}, and its cells come in between, row by row.
// Ctrl+Right halts at the end of a cell's paragraph, and another Right is needed to leave it.
// Ctrl+Left from a cell's start goes to the previous cell's end, not to the start of its last
// word.
TEST_F(TableKeys, LeftAndRightWalkTheReadingOrderAcrossCells) {
    walk({
        {"end of the first line", Key::End, 0, {{}, {0, 8}}},
        {"right: before the table", Key::Right, 0, {{}, {1, 0}}},
        {"right: the first cell's start", Key::Right, 0, {{kTopLeft}, {0, 0}}},
        {"ctrl+right: the cell's end", Key::Right, kControl, {{kTopLeft}, {0, 2}}},
        {"right: the next cell of the row", Key::Right, 0, {{kTopRight}, {0, 0}}},
        {"ctrl+right, right: the next row's first cell", Key::Right, kControl, {{kTopRight}, {0, 4}}},
        {"", Key::Right, 0, {{kHolder}, {0, 0}}},
        {"ctrl+right: end of the cell's paragraph", Key::Right, kControl, {{kHolder}, {0, 2}}},
        {"right: before the nested table", Key::Right, 0, {{kHolder}, {1, 0}}},
        {"right: into the nested cell", Key::Right, 0, {{kHolder, kNested}, {0, 0}}},
        {"ctrl+right: the nested cell's end", Key::Right, kControl, {{kHolder, kNested}, {0, 2}}},
        {"right: after the nested table", Key::Right, 0, {{kHolder}, {1, 1}}},
        {"left: back into the nested cell's end", Key::Left, 0, {{kHolder, kNested}, {0, 2}}},
        {"ctrl+end: the document's end", Key::End, kControl, {{}, {2, 3}}},
        {"home", Key::Home, 0, {{}, {2, 0}}},
        {"left: after the table", Key::Left, 0, {{}, {1, 1}}},
        {"left: the last cell's end", Key::Left, 0, {{kBottomRight}, {0, 2}}},
        {"ctrl+left twice: the previous cell's end", Key::Left, kControl, {{kBottomRight}, {0, 0}}},
        {"", Key::Left, kControl, {{kHolder}, {2, 2}}},
    });
    // Shift extends across cells: the table is then selected whole.
    view.onKey(Key::Left, kShift);
    // The anchor stays in the holder cell, where the walk ended, while the caret goes to the
    // document's start.
    view.onKey(Key::Home, kShift | kControl);
    // The ends now lie in different documents, so the range is given in root items and its end is
    // the far side of the table, {1, 1}.
    EXPECT_EQ(selected(), range(0, 0, 1, 1));
}

}  // namespace
}  // namespace jov::richtext
