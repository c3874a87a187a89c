// The RTF writer: what a reader needs to rebuild text and formatting is in the output, text is
// escaped so that no character can break the syntax, and a range writes only its part.
#include <gtest/gtest.h>

#include <string>

#include "richtext/rtf/rtf_writer.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

// Returns the complete output as one string, so the tests can search it for fragments and print it
// when a check fails.
std::string rtfOf(const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    StringSink sink;
    writeRtf(document, range, sheet, sink);
    return sink.bytes;
}

// Braces balance (escaped ones aside) and the document is one group.
bool groupsBalance(const std::string& rtf) {
    // Counts open groups while walking the bytes. Reaching depth 0 before the last byte fails, so
    // "{a}{b}" is refused at its first closing brace, and so is text in front of the first brace.
    // An empty string passes, which is why the tests also look for expected content.
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}' && --depth < 0) return false;
        if (depth == 0 && i + 1 < rtf.size()) return false;
    }
    return depth == 0;
}

TEST(RtfWriter, WholeDocumentCarriesTextAndFormatting) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const std::string rtf = rtfOf(document, DocumentRange::whole(document), sheet);
    EXPECT_TRUE(groupsBalance(rtf)) << rtf;
    const struct {
        const char* fragment;
        const char* point;
    } expected[] = {
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1", "header"},
        {"{\\f0\\fnil\\fcharset1 Arial;}{\\f1\\fnil\\fcharset163 Times New Roman;}{\\f2\\ftech\\fcharset2 Symbol;}",
         "font table with each font's character set"},
        {"{\\colortbl;\\red0\\green0\\blue255;", "colour table, index 0 automatic"},
        {"\\pard\\qc\\sa75 {\\f0\\fs40\\b\\cf1 Heading}\\par", "paragraph and character formatting, pixels as twips"},
        {"Xin ch\\u224\\'e0o ", "Latin-1 letter: \\uN with its 1252 byte as fallback"},
        {"{\\field{\\*\\fldinst {HYPERLINK \"http://example.com/a\"}}{\\fldrslt {\\f0\\fs20\\ul\\cf2 trang ch\\u7911?}}}",
         "link as a field; '?' fallback"},
        {"{\\f1\\fs24\\i\\strike\\cf3\\chcbpat4\\cb4\\up12  Vi\\u7879?t}", "back colour, raised text"},
        {"\\pard\\ls1\\ilvl0\\qj\\fi150\\li300\\tqr\\tldot\\tx600\\brdrt\\brdrs", "list, tab and border"},
        {"\\cbpat5 {\\listtext\\f0\\fs20 \\u183\\'b7\\tab}{\\f0\\fs20 item\\~one}\\par", "marker text, no-break space"},
        {"{\\leveltext\\'01\\u183\\'b7;}{\\levelnumbers;}\\f2\\fs24\\fi-360\\li360}", "list level"},
        {"\\pard\\intbl {\\f0\\fs20 a1}\\cell \\pard\\intbl {\\f0\\fs20 b1}\\cell \\row", "table row"},
        {"\\clcbpat6\\cellx3000", "cell background and right edge"},
        {"\\pard\\intbl\\itap2 {\\f0\\fs20 inner}\\nestcell ", "nested cell"},
        {"\\nestrow}{\\nonesttables\\par}\r\n\\pard\\intbl \\cell \\row", "nested row, then the outer cell ends"},
        {"{\\pict\\pngblip\\picw16\\pich8\\picwgoal240\\pichgoal120\r\n89504e470d0a1a0a0000000d49484452", "picture as hex"},
        {"\\pard\\brdrb\\brdrs\\brdrw15\\brsp20 \\par", "a rule as a bottom border"},
        {"\\pard\\pagebb {\\*\\bkmkstart bm1}{\\*\\bkmkend bm1}", "page break and bookmark"},
        {"\\{braces\\} \\\\ tab\\tab here", "syntax characters escaped"},
        {"{\\f2\\fs20 \\u-3913\\'b7}", "symbol character: signed \\uN and its symbol byte"},
        {"{\\*\\bkmkstart end}{\\*\\bkmkend end}}", "checkpoint after the last item"},
    };
    for (const auto& e : expected) EXPECT_NE(rtf.find(e.fragment), std::string::npos) << e.point << "\n" << rtf;
    // \par ends a paragraph, so one right before the closing brace would make a reader add an
    // empty paragraph after the last.
    EXPECT_FALSE(rtf.ends_with("\\par}")) << "no empty paragraph at the end";
}

TEST(RtfWriter, RangeWritesOnlyItsPart) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    // The range runs from offset 4 in item 1 to offset 5 in item 2: "Xin " is cut from the front
    // of the first run, and the link text stops after "trang".
    const std::string rtf = rtfOf(document, {{1, 4}, {2, 5}}, sheet);
    EXPECT_TRUE(groupsBalance(rtf)) << rtf;
    EXPECT_NE(rtf.find("{\\f0\\fs20 ch\\u224\\'e0o }"), std::string::npos) << rtf;
    // The link colour is \cf1 here but \cf2 in the whole document, where the heading's colour
    // comes first. The colour table is built from the styles in the range, so the numbers move
    // with it.
    EXPECT_NE(rtf.find("{\\fldrslt {\\f0\\fs20\\ul\\cf1 trang}}}"), std::string::npos) << rtf;
    // Some of these belong to the header: a font or list table entry used outside the range must
    // not appear there either.
    for (const char* absent : {"Heading", "Xin", "\\trowd", "\\pict", "\\listtable", "bkmkstart", "Times"}) {
        EXPECT_EQ(rtf.find(absent), std::string::npos) << absent << " is outside the range\n" << rtf;
    }
}

TEST(RtfWriter, EmptyRangeIsAValidDocument) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document empty;
    const std::string rtf = rtfOf(empty, DocumentRange::whole(empty), sheet);
    EXPECT_TRUE(groupsBalance(rtf)) << rtf;
    // One font is written even when no text uses it, so that font 0, the header's default, exists.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}}"), std::string::npos) << rtf;
}

TEST(RtfWriter, LinkTargetIsAQuotedFieldArgument) {
    StyleSheet sheet = fixtures::writerSheet();
    Document document;
    // Each backslash of the target ends up as four and each quote as two backslashes and the
    // quote: C:\a becomes C:\\\\a in the output, which the C++ literal below doubles once more.
    document.linkTargets.push_back(u"C:\\a \"b\"");
    document.appendText(u"x", fixtures::kLink, fixtures::kLeft, true, 0);
    const std::string rtf = rtfOf(document, DocumentRange::whole(document), sheet);
    // Field syntax escapes \ and " with a backslash; RTF then escapes each backslash again.
    EXPECT_NE(rtf.find("{HYPERLINK \"C:\\\\\\\\a \\\\\"b\\\\\"\"}"), std::string::npos) << rtf;
}

TEST(RtfWriter, ControlCharactersAndSurrogatesCannotBreakTheSyntax) {
    StyleSheet sheet = fixtures::writerSheet();
    Document document;
    // The characters 1 and 1F vanish, and the carriage return and the line feed each become a
    // \line of their own. The emoji is two UTF-16 units, D83D and DE00, written separately as
    // 55357 - 65536 = -10179 and 56832 - 65536 = -8704, each with its own ? as fallback.
    document.appendText(u"a\x01\x1F{\\}\U0001F600\r\nz", fixtures::kNormal, fixtures::kLeft, true);
    const std::string rtf = rtfOf(document, DocumentRange::whole(document), sheet);
    EXPECT_TRUE(groupsBalance(rtf)) << rtf;
    EXPECT_NE(rtf.find("{\\f0\\fs20 a\\{\\\\\\}\\u-10179?\\u-8704?\\line \\line z}"), std::string::npos) << rtf;
}

// The clipboard's form puts the header in front of the body in place; it must come out as the same
// RTF with one zero byte after it, whatever the range.
TEST(RtfWriter, ClipboardTextIsTheRtfAndAZeroByte) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const Document empty;
    // The cases refer to the documents instead of holding them, so the documents must be declared
    // before the array and outlive it.
    const struct {
        const Document& document;
        DocumentRange range;
        const char* point;
    } cases[] = {
        {document, DocumentRange::whole(document), "whole document: fonts, colours and lists in the header"},
        {document, {{1, 4}, {2, 5}}, "part of two runs"},
        {empty, DocumentRange::whole(empty), "empty document"},
    };
    for (const auto& c : cases) {
        // std::string compares by length, so the zero byte counts: a missing one or a second one
        // fails.
        EXPECT_EQ(rtfClipboardText(c.document, c.range, sheet), rtfOf(c.document, c.range, sheet) + '\0') << c.point;
    }
}

}  // namespace
}  // namespace jov::richtext
