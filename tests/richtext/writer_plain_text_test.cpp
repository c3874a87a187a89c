// Plain text of a selection, as the clipboard's Unicode text: CR LF between paragraphs, tables as
// tab-separated rows, list markers with a tab, and exact cuts at the range's ends.
#include <gtest/gtest.h>

#include "richtext/writers/plain_text_writer.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

TEST(PlainTextWriter, WholeDocument) {
    const Document document = fixtures::writerDocument();
    EXPECT_EQ(plainText(document, DocumentRange::whole(document)),
              u"Heading\r\n"
              u"Xin ch\u00E0o trang ch\u1EE7 Vi\u1EC7t\r\n"
              u"\u00B7\titem\u00A0one\r\n"
              u"a1\tb1\r\n"
              u"a2\tb2 inner \r\n"  // a nested table stays on its row
              u"\r\n"               // the picture's paragraph: no text
              u"\r\n"               // the rule
              u"{braces} \\ tab\there\uF0B7");
}

TEST(PlainTextWriter, RangesCutInsideItems) {
    const Document document = fixtures::writerDocument();
    struct Case {
        DocumentRange range;
        std::u16string expected;
        const char* point;
    };
    const Case cases[] = {
        {{{1, 4}, {2, 5}}, u"ch\u00E0o trang", "from inside one run into the next"},
        {{{0, 3}, {1, 3}}, u"ding\r\nXin", "across a paragraph break"},
        {{{0, 7}, {1, 0}}, u"", "from the end of one item to the start of the next"},
        {{{2, 2}, {2, 1}}, u"", "end before start"},
        {{{9, 0}, {99, 0}}, u"{braces} \\ tab\there\uF0B7", "an end past the document is clamped"},
        {{{4, 0}, {5, 5}}, u"\u00B7\titem\u00A0", "a list paragraph"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainText(document, c.range), c.expected) << c.point;
}

TEST(PlainTextWriter, SinkAndClipboardGetUtf16LittleEndian) {
    Document document;
    document.appendText(u"A\u0110", 0, 0, true);
    document.appendText(u"b", 0, 0, true);
    StringSink sink;
    writePlainText(document, DocumentRange::whole(document), sink);
    EXPECT_EQ(sink.bytes, std::string("A\0\x10\x01\r\0\n\0b\0", 10));
    EXPECT_EQ(unicodeClipboardText(document, DocumentRange::whole(document)), sink.bytes + std::string(2, '\0'))
        << "the clipboard's text ends in a zero unit";
}

}  // namespace
}  // namespace jov::richtext
