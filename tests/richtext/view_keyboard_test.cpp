// Keyboard rules of the read-only view: caret moves with and without Shift and Ctrl, scrolling
// with Ctrl+Up/Down, copy, and the refused editing keys.
#include <gtest/gtest.h>

#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::ViewFixture;

class ViewKeyboard : public ::testing::Test, public ViewFixture {
protected:
    void SetUp() override {
        paragraphs({u"hello world foo bar", u"second"});  // "hello ", "world foo ", "bar"
        show(110, 100);
    }
    TextPos caret() const { return view.selection().caret.at; }
    TextPos key(Key k, uint8_t modifiers = 0) {
        view.onKey(k, modifiers);
        return caret();
    }
};

TEST_F(ViewKeyboard, NavigationKeysMoveTheHiddenCaret) {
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
        EXPECT_TRUE(view.selectionRange().empty()) << step.note;
    }
}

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
    show(110 + 17, 100);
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
    EXPECT_EQ(view.scrollPosition().y, view.displayList().height - 100);  // the bottom margin too
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    const int caretTop = view.displayList().lines[view.displayList().lines.size() - 6].top;
    EXPECT_EQ(view.scrollPosition().y, caretTop);
    key(Key::Home, kControl);
    EXPECT_EQ(view.scrollPosition().y, 0);
}

TEST_F(ViewKeyboard, CopyNeedsASelection) {
    EXPECT_FALSE(view.onKey(Key::C, kControl).copy);
    key(Key::Right, kShift);
    EXPECT_TRUE(view.onKey(Key::C, kControl).copy);
    EXPECT_TRUE(view.onKey(Key::Insert, kControl).copy);
    EXPECT_FALSE(view.onKey(Key::C, 0).copy);
}

TEST_F(ViewKeyboard, EditingKeysAreRefusedWithTheSoundAndChangeNothing) {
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
    for (const auto& c : cases) {
        ViewActions a = view.onKey(c.key, c.modifiers);
        EXPECT_EQ(a.beep, c.beep) << c.note;
        EXPECT_FALSE(a.copy) << c.note;  // cut copies nothing either
        EXPECT_FALSE(a.repaint) << c.note;
        EXPECT_EQ(selected(), before) << c.note;
    }
    EXPECT_TRUE(view.onChar(u'a').beep);
    EXPECT_TRUE(view.onChar(u'\u1EC7').beep);
    EXPECT_FALSE(view.onChar(u'\t').beep);   // already refused as a key
    EXPECT_FALSE(view.onChar(0x03).beep);    // Ctrl+C's character
    EXPECT_EQ(selected(), before);
}

}  // namespace
}  // namespace jov::richtext
