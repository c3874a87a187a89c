// The RTF reader under the view's own settings and starting sheet: reuse and appending of styles,
// links, line breaks, code pages, Unicode escapes, hidden text, malformed and hostile input.
#include "richtext/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include "richtext/encoding/posix/iconv_code_page.h"
#include "rtf_reader_fixture.h"

namespace jov::richtext {
namespace {

using namespace rtf_fixture;

constexpr const char* kFonts =
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
    "{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\fnil\\fcharset163 Tahoma;}{\\f4\\ftech\\fcharset2 Symbol;}}"
    "{\\colortbl;\\red0\\green0\\blue255;\\red0\\green128\\blue0;\\red128\\green0\\blue0;\\red255\\green255\\blue255;"
    "\\red64\\green128\\blue128;}";

std::string doc(std::string_view body) { return std::string("{\\rtf1\\ansi\\deff0") + kFonts + std::string(body) + "}"; }

TEST(RtfReaderStyles, EqualFormattingReusesTheSheetsStyles) {
    const struct {
        const char* body;
        int textStyle;
        int paraStyle;
        const char* point;
    } kCases[] = {
        {"\\f0\\fs40\\b\\cf1 Title\\par", 1, 0, "bold 20-pt blue Arial is Heading"},
        {"\\f0\\fs20 Plain\\par", 0, 0, "Arial 10 is Normal"},
        {"\\f0\\fs28\\b\\cf1 x\\par", -1, 0, "14-pt blue bold is no style: appended"},
        {"\\f2\\fs20\\i\\cf3 code\\par", 3, 0, "Courier New italic maroon"},
        {"\\f0\\fs18\\dn9 x\\par", 7, 0, "lowered by half its height: the sheet's subscript"},
        {"\\f0\\fs18\\up9 x\\par", 8, 0, "raised by half its height: the sheet's superscript"},
        {"\\f0\\fs18\\super x\\par", -1, 0, "a superscript is smaller, not the sheet's shifted style"},
        {"\\f0\\fs20\\qc x\\par", 0, 2, "centred"},
        {"\\f0\\fs20\\qr x\\par", 0, 3, "right"},
        {"\\f0\\fs20\\li750 x\\par", 0, 1, "750 twips are 50 px: Left Indent"},
        {"\\f0\\fs20\\qj\\fi450 x\\par", 0, 4, "Justify with a 30-px first line"},
        {"\\f0\\fs20\\qc\\li300\\ri300\\sb75\\sa75\\box\\brdrs\\brdrw15\\brsp30 x\\par", 0, 5, "Framed"},
    };
    for (const auto& c : kCases) {
        Loaded loaded = load(doc(c.body));
        ASSERT_TRUE(loaded.result.ok()) << c.point;
        auto items = textItems(loaded.doc);
        ASSERT_EQ(items.size(), 1u) << c.point;
        if (c.textStyle >= 0) {
            EXPECT_EQ(items[0]->styleNo, c.textStyle) << c.point;
            EXPECT_EQ(loaded.sheet.textCount(), 12) << c.point;
        } else {
            EXPECT_EQ(items[0]->styleNo, 12) << c.point;
            EXPECT_EQ(loaded.sheet.textCount(), 13) << c.point;
        }
        EXPECT_EQ(items[0]->paraNo, c.paraStyle) << c.point;
        EXPECT_EQ(loaded.sheet.paraCount(), 8) << c.point;
    }
}

// \super and \sub make text a superscript or subscript (smaller, drawn by the layout); \up and \dn
// only shift it; \nosupersub ends the first two.
TEST(RtfReaderStyles, SuperAndSubAreScriptsUpAndDnAreShifts) {
    Loaded loaded = load(doc("\\f0\\fs20{\\super a}{\\sub b}{\\up5 c}{\\super\\sub d}{\\super\\up5\\nosupersub e}\\par"));
    ASSERT_TRUE(loaded.result.ok());
    const auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 5u);
    const struct {
        uint8_t script;
        int vShift;
    } expected[] = {{kSuperscript, 0}, {kSubscript, 0}, {0, 25}, {kSubscript, 0}, {0, 25}};
    for (size_t k = 0; k < items.size(); ++k) {
        const TextStyle& style = loaded.sheet.text(items[k]->styleNo);
        EXPECT_EQ(style.styleEx & kScriptBits, expected[k].script) << k;
        EXPECT_EQ(style.vShift, expected[k].vShift) << k;
        EXPECT_EQ(style.sizeDouble, 20) << k;
    }
}

TEST(RtfReaderStyles, NewFormatsAreAppendedOnceAndKeepTheirAttributes) {
    Loaded loaded = load(doc("{\\f1\\fs30\\i\\ul\\cf2 a}{\\f0\\fs20 b}{\\f1\\fs30\\i\\ul\\cf2 c}\\par"));
    ASSERT_EQ(loaded.sheet.textCount(), 13);
    const TextStyle& added = loaded.sheet.text(12);
    EXPECT_EQ(added.fontName, u"Times New Roman");
    EXPECT_EQ(added.sizeDouble, 30);
    EXPECT_EQ(added.style, kItalic | kUnderline);
    EXPECT_EQ(added.color, Color::fromRgb(0x008000));
    EXPECT_EQ(added.charset, kDefaultCharset);  // UseCharsetForUnicode
    EXPECT_FALSE(added.jump);
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->styleNo, 12);
    EXPECT_EQ(items[1]->styleNo, 0);
    EXPECT_EQ(items[2]->styleNo, 12);
}

TEST(RtfReaderStyles, ParagraphFormattingAtTheParagraphsEndApplies) {
    // The properties in force at \par format the paragraph, even when they come after its text.
    Loaded loaded = load(doc("\\f0\\fs20 x\\qc\\par\\pard y\\par"));
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->paraNo, 2);
    EXPECT_EQ(items[1]->paraNo, 0);
}

// Every style takes a few hundred bytes however few bytes of RTF ask for it: a document adds at
// most 4096 of each kind, and formatting past that reads as the fixed styles of the settings.
TEST(RtfReaderStyles, ADocumentAddsAtMost4096StylesOfEachKind) {
    constexpr int kCap = 4096, kAsked = kCap + 300;
    std::string body, lists = "{\\*\\listtable", overrides = "{\\*\\listoverridetable";
    for (int i = 0; i < kAsked; ++i) {
        const std::string n = std::to_string(i + 1);
        lists += "{\\list{\\listlevel\\levelnfc23\\fi" + std::to_string(15 * (i + 1)) +
                 "{\\leveltext\\'01\\'b7;}}\\listid" + n + "}";
        overrides += "{\\listoverride\\listid" + n + "\\ls" + n + "}";
        // A text format, a paragraph format and a list of their own in every paragraph.
        body += "\\pard\\ls" + n + "\\li" + std::to_string(15 * (i + 1)) + (i % 2 ? "{\\b" : "{") + "\\fs" +
                std::to_string(100 + i / 2) + " x}\\par\n";
    }
    const ViewSetup& setup = viewSetup();
    Loaded loaded = load(doc(lists + "}" + overrides + "}" + body));
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(loaded.sheet.textCount(), setup.sheet.textCount() + kCap);
    EXPECT_EQ(loaded.sheet.paraCount(), setup.sheet.paraCount() + kCap);
    EXPECT_EQ(loaded.sheet.listCount(), setup.sheet.listCount() + kCap);
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), size_t(kAsked));
    EXPECT_EQ(items[kCap - 1]->styleNo, loaded.sheet.textCount() - 1);  // the last one added
    EXPECT_EQ(items.back()->styleNo, setup.settings.textStyleNo);
    EXPECT_EQ(items.back()->paraNo, setup.settings.paraStyleNo);
    ASSERT_EQ(loaded.doc.markers.size(), size_t(kAsked));  // every list paragraph keeps a marker
    EXPECT_EQ(loaded.doc.markers[kAsked - 1].listNo, loaded.sheet.listCount() - 1);
}

// A link goes on after a link or a note inside it ends (a note's groups lie in no link), and a
// link's number, given again once its group has closed, takes the new target.
TEST(RtfReaderLinks, NestedAndLaterLinksKeepTheirTargets) {
    Loaded loaded = load(doc("{\\field{\\*\\fldinst HYPERLINK http://a.example/}{\\fldrslt x{\\field{\\*\\fldinst HYPERLINK b}"
                             "{\\fldrslt y}}{\\footnote{n}}z}}w{\\field{\\*\\fldinst HYPERLINK c}{\\fldrslt v}}"));
    ASSERT_TRUE(loaded.result.ok());
    std::string targets;
    for (size_t i = 0; i < loaded.doc.items.size(); ++i) {
        const int link = loaded.doc.linkOn(i);
        targets += utf8(loaded.doc.textOf(loaded.doc.items[i])) + ":" +
                   (link < 0 ? "-" : utf8(loaded.doc.linkTargets[size_t(link)])) + " ";
    }
    EXPECT_EQ(targets, "x:http://a.example/ y:b 1:- z:http://a.example/ w:- v:c ");
}

// The target is the first address of the instruction, with its \l bookmark; a link whose text goes
// on into a table's cell has the target in the cell's document as well.
TEST(RtfReaderLinks, TargetsAreReadFromTheInstruction) {
    const struct {
        std::string instruction;
        std::u16string target;
    } kCases[] = {
        {"HYPERLINK \"http://a/\" \\\\l \"p\"", u"http://a/#p"},
        {"HYPERLINK \\\\l \"p\" \"http://a/\"", u"#p"},
        {"HYPERLINK \\\\o \"tip\" http://c/ http://d/", u"http://c/"},
        {"HYPERLINK \"\" \"http://b/\"", u"http://b/"},
        {"HYPERLINK \"C:\\\\\\\\dir\\\\\\\\f.rtf\"", u"C:\\dir\\f.rtf"},
        {"HYPERLINK", u""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.instruction);
        Loaded loaded = load(doc("{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt x}}"));
        ASSERT_EQ(loaded.doc.linkTargets.size(), 1u);
        EXPECT_EQ(loaded.doc.linkTargets[0], c.target);
    }
    Loaded loaded = load(doc("{\\field{\\*\\fldinst HYPERLINK \"http://e/\"}{\\fldrslt a\\par\\trowd\\cellx1000\\intbl b\\cell\\row c}}"));
    ASSERT_EQ(loaded.doc.tables.size(), 1u);
    const Document& cell = *loaded.doc.tables[0].rows.at(0).cells.at(0).content;
    ASSERT_EQ(cell.linkTargets.size(), 1u);
    EXPECT_EQ(cell.linkTargets[0], u"http://e/");
    EXPECT_EQ(cell.linkOn(0), 0);
    ASSERT_EQ(loaded.doc.linkTargets.size(), 1u);
    EXPECT_EQ(loaded.doc.linkTargets[0], u"http://e/");
}

TEST(RtfReaderLinks, LinkStylesFollowTheHypertextSetting) {
    const char* kLink = "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt %s}}";
    auto link = [&](const char* result) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, kLink, result);
        return std::string(buffer);
    };
    {  // green underlined Arial 10 outside a link takes the link style 4
        Loaded loaded = load(doc("\\f0\\fs20\\ul\\cf2 green\\par"));
        ASSERT_EQ(textItems(loaded.doc).size(), 1u);
        EXPECT_EQ(textItems(loaded.doc)[0]->styleNo, 4);
        EXPECT_EQ(loaded.doc.linkOn(0), -1);
        EXPECT_EQ(loaded.sheet.textCount(), 12);
    }
    {  // without UseHypertextStyles the same text gets a plain style of its own
        ReadSettings settings = viewSetup().settings;
        settings.useHypertextStyles = false;
        Loaded loaded = load(doc("\\f0\\fs20\\ul\\cf2 green\\par"), settings);
        EXPECT_EQ(textItems(loaded.doc)[0]->styleNo, 12);
        EXPECT_FALSE(loaded.sheet.text(12).jump);
    }
    {  // plain text in a hyperlink: a new link style without hover colours, the target kept
        Loaded loaded = load(doc("\\f0\\fs20 see " + link("{\\f0\\fs20 here}") + " now\\par"));
        auto items = textItems(loaded.doc);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0]->styleNo, 0);
        EXPECT_EQ(items[1]->styleNo, 12);
        EXPECT_EQ(items[2]->styleNo, 0);
        const TextStyle& added = loaded.sheet.text(12);
        EXPECT_TRUE(added.jump);
        EXPECT_TRUE(added.hoverColor.isNone());
        EXPECT_TRUE(added.hoverBackColor.isNone());
        ASSERT_EQ(loaded.doc.linkOn(1), 0);
        EXPECT_EQ(loaded.doc.linkTargets[0], u"http://example.com/");
        EXPECT_EQ(allText(loaded.doc), "see here now");
    }
    {  // link text formatted like style 4 takes it; the white-on-teal Times like style 5
        Loaded loaded = load(doc(link("{\\f0\\fs20\\ul\\cf2 a}") + link("{\\f1\\fs24\\ul\\cf4\\highlight5 b}")));
        auto items = textItems(loaded.doc);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0]->styleNo, 4);
        EXPECT_EQ(items[1]->styleNo, 5);
        EXPECT_EQ(loaded.sheet.textCount(), 12);
    }
    {  // a note in a link's text is no part of the link, nor styled as one
        Loaded loaded = load(doc(link("{\\f0\\fs20 here{\\footnote note}}")));
        ASSERT_EQ(loaded.doc.notes.size(), 1u);
        auto items = textItems(*loaded.doc.notes[0].content);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->styleNo, 0);
        const Document& note = *loaded.doc.notes[0].content;
        for (size_t i = 0; i < note.items.size(); ++i) EXPECT_EQ(note.linkOn(i), -1);
    }
    {  // a bookmark link keeps its anchor
        Loaded loaded = load(doc("{\\field{\\*\\fldinst HYPERLINK \\\\l \"part2\"}{\\fldrslt go}}"));
        ASSERT_EQ(loaded.doc.linkTargets.size(), 1u);
        EXPECT_EQ(loaded.doc.linkTargets[0], u"#part2");
    }
}

TEST(RtfReaderText, LineBreaksBecomeParagraphs) {
    Loaded loaded = load(doc("\\f0\\fs20\\qj\\fi450 one\\line two\\line three\\par"));
    EXPECT_EQ(allText(loaded.doc), "one|two|three");
    for (const ItemCopy& item : textItems(loaded.doc)) EXPECT_EQ(item->paraNo, 4);

    ReadSettings settings = viewSetup().settings;
    settings.lineBreaksAsParagraphs = false;
    EXPECT_EQ(allText(load(doc("one\\line two\\par"), settings).doc), "one\u2028two");
}

TEST(RtfReaderText, EightBitTextTakesItsFontsCodePageWhateverTheSystemsPage) {
    // \'d0 \'f5 \'e2 are Đ ơ â in 1258 but Ð õ â in 1252 and Р х в in 1251.
    const std::string vietnamese = doc("\\f3\\fs20 \\'d0\\'f5 \\'e2 V\\'ec\\par");
    const std::string western = doc("\\f0\\fs20 \\'d0\\'f5\\par");
    const std::string defaultCharset = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'d0\\par}";
    const std::string noFontTable = "{\\rtf1 \\'d0\\par}";
    IconvCodePageConverter western1252(1252), cyrillic1251(1251);
    for (const CodePageConverter* converter : {static_cast<const CodePageConverter*>(&western1252),
                                               static_cast<const CodePageConverter*>(&cyrillic1251)}) {
        const bool isWestern = converter == &western1252;
        Loaded loaded = load(vietnamese, viewSetup().settings, *converter);
        EXPECT_EQ(allText(loaded.doc), "Đơ â V\u0301") << isWestern;  // 0xEC is the combining acute
        EXPECT_EQ(loaded.sheet.text(textItems(loaded.doc)[0]->styleNo).fontName, u"Tahoma");
        EXPECT_EQ(loaded.sheet.text(textItems(loaded.doc)[0]->styleNo).charset, kDefaultCharset);
        EXPECT_EQ(allText(load(western, viewSetup().settings, *converter).doc), "Ðõ");
        EXPECT_EQ(allText(load(defaultCharset, viewSetup().settings, *converter).doc), "Р");  // \ansicpg
        EXPECT_EQ(allText(load(noFontTable, viewSetup().settings, *converter).doc), isWestern ? "Ð" : "Р");
    }
}

TEST(RtfReaderText, UnicodeEscapesSkipTheirFallbacks) {
    const struct {
        const char* body;
        const char* text;
        const char* point;
    } kCases[] = {
        {"Vi\\u7879?t", "Việt", "one fallback character by default"},
        {"\\uc2\\u7879\\'3f\\'3fx", "ệx", "\\uc2 skips two hex escapes"},
        {"\\uc0\\u8226 x", "•x", "\\uc0 skips nothing"},
        {"\\u-3913?", "\xEF\x82\xB7", "negative values wrap to 16 bits"},
        {"{\\uc2 a}\\u20320??", "a你?", "\\uc ends with its group"},
        {"\\u7879\\tab x", "ệx", "a control word counts as one skipped character"},
        {"\\u55357?\\u56832?", "\xF0\x9F\x98\x80", "a surrogate pair"},
        {"\\u7879{b}", "ệb", "a group ends the skipping"},
        {"\\u999999999?x", "?x", "out of range"},
    };
    for (const auto& c : kCases) EXPECT_EQ(allText(load(doc(std::string("\\f0 ") + c.body)).doc), c.text) << c.point;
}

TEST(RtfReaderText, SkipsHiddenTextAndUnknownDestinations) {
    const struct {
        const char* body;
        const char* text;
    } kCases[] = {
        {"a{\\v hidden}b\\v c\\v0 d", "abd"},
        {"a{\\*\\unknowndest junk {nested} junk}b", "ab"},
        {"a{\\*\\b starred known word}b", "ab"},
        {"a{\\unknownword kept}b", "akeptb"},
        {"a{\\info{\\title T}}{\\header H}{\\footer F}{\\stylesheet{\\s0 Normal;}}b", "ab"},
        {"a\\~b\\_c\\{\\}\\\\", "a\u00A0b\u2011c{}\\"},
        {"\\ldblquote q\\rdblquote\\emdash\\bullet", "“q”—•"},
        {"a\\tab b", "a\tb"},
    };
    for (const auto& c : kCases) EXPECT_EQ(allText(load(doc(c.body)).doc), c.text) << c.body;
}

TEST(RtfReaderText, PlainTextEmptyInputAndAppending) {
    EXPECT_EQ(allText(load("line one\r\nline two\r\n").doc), "line oneline two");
    EXPECT_TRUE(load("").doc.empty());
    EXPECT_TRUE(load("{\\rtf1}").doc.empty());

    Loaded loaded = load(doc("first\\par"));
    ASSERT_TRUE(readRtf(doc("second\\par"), loaded.doc, loaded.sheet, viewSetup().settings, systemCodePageConverter()).ok());
    EXPECT_EQ(allText(loaded.doc), "first|second");
    EXPECT_EQ(loaded.sheet.textCount(), 13);  // Arial 12 of the default \fs24, appended once

    // Nothing after the outermost group is read.
    EXPECT_EQ(allText(load("{\\rtf1 a\\par}b\\par more").doc), "a");
}

TEST(RtfReaderText, AByteOrderMarkAndWhiteSpaceBeforeTheDocumentAreSkipped) {
    const struct {
        std::string input;
        const char* text;
    } kCases[] = {
        {"\xEF\xBB\xBF{\\rtf1 a\\par}", "a"},
        {"\xEF\xBB\xBF \r\n\t{\\rtf1 a\\par}", "a"},
        {" \r\n{\\rtf1 a\\par}", "a"},
    };
    for (const auto& c : kCases) {
        Loaded loaded = load(c.input);
        EXPECT_TRUE(loaded.result.ok()) << c.input;
        EXPECT_EQ(allText(loaded.doc), c.text) << c.input;
    }
    // A fault's offset counts the mark's bytes: it points into the file as it is.
    const std::string bad = "\xEF\xBB\xBF{\\rtf1 ab\\'zz}";
    Loaded loaded = load(bad);
    EXPECT_EQ(loaded.result.status, ReadStatus::BadHex);
    EXPECT_EQ(loaded.result.offset, bad.find("\\'"));
}

TEST(RtfReaderText, PageBreaksMarkTheNextItem) {
    Loaded loaded = load(doc("a\\page b\\par{\\pagebb c\\par}"));
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0]->pageBreakBefore());
    EXPECT_TRUE(items[1]->pageBreakBefore());
    EXPECT_TRUE(items[1]->startsParagraph());
    EXPECT_TRUE(items[2]->pageBreakBefore());
}

TEST(RtfReaderText, SymbolFieldsCarryTheSymbolCharset) {
    Loaded loaded = load(doc("\\f0\\fs20 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt\\f4 x}}b"));
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(loaded.doc.textOf(*items[1]), u"\u00B7");
    const TextStyle& symbol = loaded.sheet.text(items[1]->styleNo);
    EXPECT_EQ(symbol.fontName, u"Symbol");
    EXPECT_EQ(symbol.charset, kSymbolCharset);
    EXPECT_EQ(allText(loaded.doc), "a\u00B7b");  // the result repeats the character: not shown
}

// Sequence fields are counted per name (without regard to case) in document order; the stored
// result shows only when the reading settings ignore sequences.
TEST(RtfReaderText, SequenceFieldsAreNumberedPerName) {
    auto seq = [](const char* instruction) {
        return std::string("{\\field{\\*\\fldinst SEQ ") + instruction + "}{\\fldrslt\\b 9}}";
    };
    const std::string body = "A" + seq("Figure") + " B" + seq("Table \\\\* MERGEFORMAT") + " C" + seq("figure") + " D" +
                             seq("Figure \\\\c") + " E" + seq("Figure \\\\r 7") + " F" + seq("Figure \\\\* ROMAN") +
                             " G" + seq("Figure \\\\h") + " H" + seq("Figure \\\\* alphabetic") + " I" +
                             seq("Table \\\\n \\\\* ALPHABETIC");
    EXPECT_EQ(allText(load(doc(body)).doc), "A1 B1 C2 D2 E7 FVIII G Hj IB");

    ReadSettings ignoring = viewSetup().settings;
    ignoring.ignoreSequences = true;
    EXPECT_EQ(allText(load(doc(body), ignoring).doc), "A9 B9 C9 D9 E9 F9 G9 H9 I9");
}

TEST(RtfReaderMalformed, StopsAndKeepsWhatWasReadIncludingTheLastRun) {
    const struct {
        std::string input;
        ReadStatus status;
        const char* text;
        const char* point;
    } kCases[] = {
        {"{\\rtf1 a\\par}}", ReadStatus::UnbalancedClose, "a", "a closing brace too many"},
        {"{\\rtf1 a\\par}  \r\n", ReadStatus::Ok, "a", "white space after the end"},
        {"{\\rtf1 a\\par b {\\b c", ReadStatus::UnexpectedEnd, "a|b c", "the end inside open groups"},
        {"{\\rtf1 ab\\'zz cd}", ReadStatus::BadHex, "ab", "a bad hex escape"},
        {"{\\rtf1 ab\\'4", ReadStatus::BadHex, "ab", "a truncated hex escape"},
        {"{\\rtf1 a{\\*\\x \\'q}b}", ReadStatus::BadHex, "a", "a bad escape in a skipped group still stops"},
        {"{\\rtf1 x{\\pict\\pngblip\\bin999999 abc}}", ReadStatus::UnexpectedEnd, "x", "\\bin longer than the file"},
        {"{\\rtf1 x\\fs999999999999 y\\u-99999999999 ?z}", ReadStatus::Ok, "xy?z", "huge parameters clamp"},
    };
    for (const auto& c : kCases) {
        Loaded loaded = load(c.input);
        EXPECT_EQ(loaded.result.status, c.status) << c.point;
        EXPECT_EQ(allText(loaded.doc), c.text) << c.point;
    }
}

TEST(RtfReaderMalformed, PathologicalNestingAndSizesStayBounded) {
    {  // 100,000 nested groups: no recursion, groups past the depth limit are skipped
        std::string deep = "{\\rtf1 top";
        for (int i = 0; i < 100000; ++i) deep += "{x";
        Loaded unclosed = load(deep);
        EXPECT_EQ(unclosed.result.status, ReadStatus::UnexpectedEnd);
        deep += std::string(100000, '}') + "}";
        Loaded closed = load(deep);
        EXPECT_EQ(closed.result.status, ReadStatus::Ok);
        std::string text = allText(closed.doc);
        EXPECT_EQ(text.size(), size_t(3 + kMaxGroupDepth - 1));
    }
    {  // endless field nesting
        std::string fields = "{\\rtf1 ";
        for (int i = 0; i < 20000; ++i) fields += "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt ";
        fields += "x";
        EXPECT_EQ(load(fields).result.status, ReadStatus::UnexpectedEnd);
    }
    {  // many distinct formats: one appended style each up to the cap, found again by hash
        std::string formats = "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;";
        for (int i = 0; i < 200; ++i) formats += "\\red" + std::to_string(i) + "\\green0\\blue0;";
        formats += "}";
        for (int size = 1; size <= 100; ++size)
            for (int color = 1; color <= 200; ++color)
                formats += "{\\fs" + std::to_string(size) + "\\cf" + std::to_string(color) + " w}";
        formats += "}";
        Loaded loaded = load(formats);
        EXPECT_TRUE(loaded.result.ok());
        EXPECT_EQ(loaded.sheet.textCount(), 12 + 4096);
    }
    {  // a table with absurd cell and nesting counts
        std::string cells = "{\\rtf1\\itap999999 x";
        for (int i = 0; i < 5000; ++i) cells += "\\cell";
        cells += "\\row}";
        Loaded loaded = load(cells);
        EXPECT_TRUE(loaded.result.ok());
    }
}

}  // namespace
}  // namespace jov::richtext
