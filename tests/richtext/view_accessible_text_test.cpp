// The view's text for screen readers: the same text as copying the whole document, and every caret
// position (in table cells too) at the right offset of it, so that the reported selection and the
// text under the caret match what is shown.
#include <gtest/gtest.h>

#include "richtext/view/accessible_text.h"
#include "richtext/writers/plain_text_writer.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

TEST(AccessibleText, ReadsAsTheCopiedDocument) {
    const Document document = fixtures::writerDocument();
    const AccessibleText text(document);
    EXPECT_EQ(text.text(), plainText(document, DocumentRange::whole(document)));
    EXPECT_NE(text.text().find(u"a1\tb1\r\na2\tb2 inner \r\n"), std::u16string::npos)
        << "table cells row by row, left to right";

    const Document empty;
    EXPECT_EQ(AccessibleText(empty).text(), u"");
    EXPECT_EQ(AccessibleText(empty).offsetOf({{}, {3, 1}}), 0u);
}

TEST(AccessibleText, PositionsFallAtTheirOffsets) {
    // "Heading\r\nXin chào trang chủ Việt\r\n·\titem one\r\n" then the table from 46:
    // "a1\tb1\r\n" "a2\tb2 inner \r\n" (b2's cell from 56, its nested "inner" at 59), up to 67.
    const Document document = fixtures::writerDocument();
    const AccessibleText text(document);
    struct Case {
        Position position;
        size_t offset;
        const char* point;
    };
    const Case cases[] = {
        {{{}, {0, 0}}, 0, "the document's start"},
        {{{}, {0, 7}}, 7, "a paragraph's end lies before its line end"},
        {{{}, {1, 0}}, 9, "the next paragraph starts after it"},
        {{{}, {2, 4}}, 22, "inside a run that follows another"},
        {{{}, {4, 1}}, 36, "after a list marker: past its text and tab"},
        {{{}, {6, 0}}, 46, "before a table"},
        {{{}, {6, 1}}, 67, "after a table: past its last row"},
        {{{{6, 1, 1}}, {0, 1}}, 57, "in a cell of the second row"},
        {{{{6, 1, 1}, {1, 0, 0}}, {0, 5}}, 64, "in a table nested in a cell"},
        {{{}, {2, 99}}, 27, "an offset past its item is clamped"},
        {{{}, {99, 0}}, text.text().size(), "an item past the document: the end"},
        {{{{6, 5, 0}}, {0, 0}}, text.text().size(), "a path that leads nowhere: the end"},
    };
    for (const Case& c : cases) EXPECT_EQ(text.offsetOf(c.position), c.offset) << c.point;
}

TEST(AccessibleText, SelectionsGiveTheirSpanAndText) {
    const Document document = fixtures::writerDocument();
    const AccessibleText text(document);
    struct Case {
        DocRange range;
        std::u16string_view selected;
        const char* point;
    };
    const Case cases[] = {
        {{{}, {1, 4}, {5, 4}}, u"ch\u00E0o trang ch\u1EE7 Vi\u1EC7t\r\n\u00B7\titem", "across runs and a paragraph"},
        {{{}, {6, 0}, {6, 1}}, u"a1\tb1\r\na2\tb2 inner \r\n", "a whole table"},
        {{{{6, 0, 1}}, {0, 0}, {0, 2}}, u"b1", "inside one cell"},
        {{{}, {5, 4}, {1, 4}}, u"ch\u00E0o trang ch\u1EE7 Vi\u1EC7t\r\n\u00B7\titem", "end before start"},
        {{{}, {2, 3}, {2, 3}}, u"", "collapsed: the caret"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.textOf(c.range), c.selected) << c.point;
        const TextSpan span = text.spanOf(c.range);
        EXPECT_EQ(span.end - span.start, c.selected.size()) << c.point;
    }
    EXPECT_EQ(text.spanOf({{}, {2, 3}, {2, 3}}), (TextSpan{21, 21}));
}

}  // namespace
}  // namespace jov::richtext
