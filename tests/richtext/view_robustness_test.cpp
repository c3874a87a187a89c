// Damaged and odd documents through layout, hit-testing, selection, keys and painting: seeded
// random items with bad style numbers, payloads and sizes, lone surrogates and marks, tabs, nested
// tables, widths down to zero. Nothing may crash, and the display list keeps its invariants.
#include <gtest/gtest.h>

#include <random>

#include "recording_canvas.h"
#include "view_fixture.h"

namespace jov::richtext {
namespace {

using testing::RecordingCanvas;
using testing::ViewFixture;

// Builds random damaged documents, drives a view through random input on them and checks the
// display list before and after. The generator calls itself for table cells, and the checker
// follows the same nesting through the laid-out cells. One random engine is passed through
// everything, so each draw affects all that come after it. Apart from the invariants, results are
// ignored: the calls only have to return.
void randomDocument(Document& doc, std::mt19937& random, int depth) {
    const char16_t alphabet[] = {u'a', u' ', u'-', u'\t', 0x0301, 0xD83D, 0xDE00, 0x1EC7, 0xFFFC, u'Z'};
    const int items = int(random() % 12);
    for (int i = 0; i < items; ++i) {
        const bool paragraph = random() % 3 == 0;
        const int styleNo = int(random() % 6) - 1;  // -1 and numbers past the sheet included
        const int paraNo = int(random() % 4) - 1;
        switch (random() % 7) {
        case 0: {
            doc.pictures.push_back({PictureFormat::Png, {}, int(random() % 400) - 50, int(random() % 300) - 50});
            // The modulus is one more than the number of pictures, so the payload can also point
            // just past the last one.
            doc.appendItem(ItemKind::Picture, -1, paraNo, paragraph, int32_t(random() % (doc.pictures.size() + 1)));
            break;
        }
        case 1: {
            // Stops the recursion: a document at depth 4 gets no tables, so nesting always ends.
            if (depth > 3) break;
            Table table;
            table.cellSpacing = int(random() % 5);
            table.borderWidth = int(random() % 3);
            for (int r = int(random() % 3); r > 0; --r) {
                TableRow row;
                for (int c = int(random() % 3); c > 0; --c) {
                    TableCell cell;
                    cell.widthPx = int(random() % 120) - 10;
                    // Spans run from 0 to 3 while a table has at most two rows, so a cell can
                    // reach below the last one.
                    cell.rowSpan = int(random() % 4);
                    cell.content = std::make_unique<Document>();
                    randomDocument(*cell.content, random, depth + 1);
                    row.cells.push_back(std::move(cell));
                }
                table.rows.push_back(std::move(row));
            }
            // The table is moved in first so that size() - 1 is its index; unlike a picture's,
            // this payload is always valid.
            doc.tables.push_back(std::move(table));
            doc.appendItem(ItemKind::Table, -1, paraNo, true, int32_t(doc.tables.size() - 1));
            break;
        }
        case 2: doc.appendItem(ItemKind::Break, -1, paraNo, true); break;
        case 3:
            // List and level run from -1 to 1, and the payload is then overwritten with another
            // value from -1 to 1.
            doc.appendMarker({int(random() % 3) - 1, int(random() % 3) - 1, 1}, u"1.", styleNo, paraNo, paragraph)
                .payload = int32_t(random() % 3) - 1;
            break;
        default: {
            std::u16string text;
            // Units are drawn one by one, so surrogate halves can stand alone or reversed and a
            // combining mark can come first. The length may be 0.
            for (int n = int(random() % 30); n > 0; --n) text += alphabet[random() % std::size(alphabet)];
            // Nothing here fills linkTargets or checkpoints, so link 0 and checkpoint 0 refer to
            // entries that do not exist.
            doc.appendText(text, styleNo, paraNo, paragraph, random() % 4 == 0 ? 0 : -1);
            if (random() % 5 == 0) doc.setCheckpoint(doc.items.size() - 1, 0);
        }
        }
    }
    if (random() % 4 == 0) doc.trailingCheckpoint = 0;
}

// A failed ASSERT leaves only the current call, so after a failure in a nested cell the outer
// checks still go on.
void checkInvariants(const DisplayList& list) {
    for (size_t k = 0; k < list.lines.size(); ++k) {
        const Line& line = list.lines[k];
        ASSERT_GT(line.pieceCount, 0u);
        // Has to hold before the loop below indexes the pieces.
        ASSERT_LE(line.firstPiece + line.pieceCount, list.pieces.size());
        if (k > 0) {
            ASSERT_GE(line.top, list.lines[k - 1].bottom());
        }
        for (uint32_t p = line.firstPiece; p < line.firstPiece + line.pieceCount; ++p) {
            // The cast turns a negative item into a huge number, so one comparison covers both
            // bounds.
            ASSERT_LT(size_t(list.pieces[p].item), list.document->items.size());
            ASSERT_GE(list.pieces[p].width, 0);
        }
    }
    ASSERT_GE(list.height, 0);
    // Content may stick out beyond the layout width, but the list is never narrower than it.
    ASSERT_GE(list.width, list.layoutWidth);
    for (const TableBox& table : list.tables)
        for (const CellBox& cell : table.cells)
            if (cell.content) checkInvariants(*cell.content);
}

TEST(ViewRobustness, RandomDamagedDocumentsNeverBreakTheView) {
    // A fixed seed repeats the same rounds on each run. Adding or removing a draw changes every
    // later document.
    std::mt19937 random(20261215);
    const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Home, Key::End, Key::PageUp, Key::PageDown};
    for (int round = 0; round < 150; ++round) {
        ViewFixture f;
        randomDocument(f.doc, random, 0);
        const int width = int(random() % 300), height = int(random() % 200);
        f.show(width, height);
        checkInvariants(f.view.displayList());
        uint32_t time = 0;
        for (int event = 0; event < 40; ++event) {
            // Points run from -20 to 319 across and -20 to 579 down, so they fall on all sides of
            // a view of at most 299 by 199.
            Point p{int(random() % 340) - 20, int(random() % 600) - 20};
            const uint8_t modifiers = uint8_t(random() % 4);
            // Events are independent: moves, releases and timer ticks can arrive without a press
            // before them.
            switch (random() % 7) {
            case 0: f.view.onMouseDown(MouseButton::Left, p, modifiers, time += 100); break;
            case 1: f.view.onMouseMove(p, modifiers, random() % 2); break;
            case 2: f.view.onMouseUp(random() % 2 ? MouseButton::Left : MouseButton::Right, p, modifiers); break;
            case 3: f.view.onDoubleClick(MouseButton::Left, p, modifiers, time += 100); break;
            case 4: f.view.onKey(keys[random() % std::size(keys)], modifiers); break;
            case 5: f.view.onTimer(); break;
            default: f.view.onWheel(int(random() % 480) - 240, 3); break;
            }
            f.view.cursorAt(p);
        }
        RecordingCanvas canvas;
        f.view.paint(canvas, {0, 0, width, height});
        // Resizes with the selection and scroll position the events left behind; show() is not
        // called again, so the check below sees the list as the resize left it.
        f.view.setClientSize(int(random() % 300), int(random() % 200));
        checkInvariants(f.view.displayList());
    }
}

}  // namespace
}  // namespace jov::richtext
