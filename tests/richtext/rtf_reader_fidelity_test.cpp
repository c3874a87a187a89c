// The RTF reader where a word processor reads more than the words say: list overrides with levels
// of their own, symbol fonts' text as the characters it shows, fields without a result, the text
// and pictures of shapes, and the document's own style sheet.
#include <gtest/gtest.h>

#include "richtext/writers/plain_text_writer.h"
#include "rtf_reader_fixture.h"

namespace jov::richtext {
namespace {

using namespace rtf_fixture;

constexpr const char* kFonts =
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}"
    "{\\f3\\fnil\\fcharset2 Webdings;}}";

std::string doc(std::string_view body) { return std::string("{\\rtf1\\ansi\\deff0") + kFonts + std::string(body) + "}"; }

// The plain text a copy of everything gives (paragraphs joined by '|').
std::string copied(const Loaded& loaded) {
    std::string text = utf8(plainText(loaded.doc, DocumentRange::whole(loaded.doc), &loaded.sheet));
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "|");
    return text;
}

// Word 97-2003 writes a bullet changed after the list was made as an override with a level of its
// own: the list says "*", the override's level a Symbol bullet.
TEST(RtfReaderFidelity, ListOverridesWithALevelOfTheirOwnNumberByIt) {
    const std::string lists =
        "{\\*\\listtable"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01*;}{\\levelnumbers;}\\f0\\fi-360\\li360}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "\\listid10}}"
        "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverrideformat"
        "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li360}}\\ls2}"
        "{\\listoverride\\listid10\\listoverridecount2{\\lfolevel}{\\lfolevel\\listoverrideformat"
        "{\\listlevel\\levelnfc0\\levelstartat5{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li720}}\\ls3}}";
    Loaded loaded = load(doc(lists + "\\pard\\ls1 star\\par\\pard\\ls2 dot\\par\\pard\\ls2\\ilvl1 a\\par"
                                      "\\pard\\ls3 star\\par\\pard\\ls3\\ilvl1 five\\par"));
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(allText(loaded.doc), "* star|\u00B7 dot|a) a|* star|5. five");
    const ListMarkerInfo& dot = loaded.doc.markers[1];
    const ListLevel& level = loaded.sheet.list(dot.listNo).levels[0];
    EXPECT_EQ(level.fontName, u"Symbol");
    EXPECT_EQ(level.fontCharset, kSymbolCharset);
    EXPECT_EQ(copied(loaded), "*\tstar|\u2022\tdot|a)\ta|*\tstar|5.\tfive");
}

// Text in Symbol or Wingdings is kept as glyph codes for drawing; a copy gives what they show.
TEST(RtfReaderFidelity, SymbolFontTextCopiesAsTheCharactersItShows) {
    const struct {
        const char* body;
        const char* copy;
    } cases[] = {
        {"{\\f1 \\'b7}", "\u2022"},
        {"{\\f1\\u-3913 ?}", "\u2022"},
        {"{\\f1 a\\'b3p}", "\u03B1\u2265\u03C0"},
        {"{\\f1 \\'d6\\'e5\\'a5}", "\u221A\u2211\u221E"},
        {"{\\f2 \\'a7\\'d8\\'fc\\'76\\'6e\\'71\\'a8}", "\u25AA\u27A2\u2713\u2756\u25A0\u2751\u25FB"},
        {"{\\f2 \\'41}", "\uF041"},       // other Wingdings glyphs keep their private-use code
        {"{\\f3 \\'b7}", "\uF0B7"},       // as do other symbol fonts
        {"{\\f0 a\\'b7}", "a\u00B7"},     // text fonts are what they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(copied(load(doc(c.body))), c.copy);
    }
    // The sheet's own bullet list draws "\u00B7" in Symbol.
    Loaded bullets = load(doc("{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}"
                              "{\\levelnumbers;}\\f1\\fi-360\\li360}\\listid10}}"
                              "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}}\\pard\\ls1\\li360\\fi-360 dot\\par"));
    EXPECT_EQ(allText(bullets.doc), "\u00B7 dot");
    EXPECT_EQ(copied(bullets), "\u2022\tdot");
}

// Fields without a result show what a word processor computes on a view of one page.
TEST(RtfReaderFidelity, FieldsWithoutAResultShowWhatTheyCompute) {
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"p{\\field{\\*\\fldinst PAGE}{\\fldrslt}}q", "p1q"},
        {"p{\\field{\\*\\fldinst { NUMPAGES \\\\* ROMAN }}}q", "pIq"},
        {"p{\\field{\\*\\fldinst SECTIONPAGES \\\\* alphabetic}{\\fldrslt }}q", "paq"},
        {"p{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}q", "p7q"},  // a result is shown as it is
        {"{\\field{\\*\\fldinst EQ \\\\s\\\\do5(1)}{\\fldrslt}}", "1"},
        {"{\\field{\\*\\fldinst EQ \\\\f(x,y) \\\\r(3,z)}}", "xy3z"},
        {"{\\field{\\*\\fldinst EQ \\\\o(=,\\\\()}}", "=("},
        {"{\\field{\\*\\fldinst EQ \\\\s\\\\up8(2)}{\\fldrslt 2}}", "2"},
        {"{\\field{\\*\\fldinst AUTHOR}{\\fldrslt}}x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(allText(load(doc(c.body)).doc), c.text);
    }
    // EQ's text takes the instruction's format, lowered as it says.
    Loaded eq = load(doc("a{\\field{\\*\\fldinst {\\b\\fs20 EQ \\\\s\\\\do5(1)}}{\\fldrslt }}"));
    auto items = textItems(eq.doc);
    ASSERT_EQ(items.size(), 2u);
    const TextStyle& lowered = eq.sheet.text(items[1]->styleNo);
    EXPECT_EQ(eq.doc.textOf(*items[1]), u"1");
    EXPECT_TRUE(lowered.style & kBold);
    EXPECT_EQ(lowered.sizeDouble, 20);
    EXPECT_EQ(lowered.vShift, -50);  // 5 points of a 10-point font
}

// A shape's text and picture are paragraphs at its anchor; the stand-in for older readers is not.
TEST(RtfReaderFidelity, ShapesShowTheirTextAndPicturesWhereAnchored) {
    Loaded text = load(doc("before {\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}"
                           "{\\sp{\\sn fillColor}{\\sv 16777215}}{\\shptxt\\pard first\\par\\pard second}}"
                           "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbxtext old}}}}after\\par"));
    EXPECT_EQ(allText(text.doc), "before |first|second|after");

    Loaded picture = load(doc("a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw10\\pich10 0102}}}"
                              "{\\shptxt caption}}{\\shprslt{\\pict\\wmetafile8 0102}}}b"));
    int pictures = 0;
    for (const Item& item : picture.doc.items) pictures += item.kind == ItemKind::Picture;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(allText(picture.doc), "a||caption|b");  // the picture's paragraph has no text
}

// A paragraph or run naming a style of the document's sheet takes its formats, through its bases,
// before its own.
TEST(RtfReaderFidelity, ParagraphsAndRunsTakeTheDocumentsStyles) {
    const std::string sheet =
        "{\\stylesheet{\\ql\\fs24 Normal;}{\\s1\\qc\\b\\sbasedon0 Title;}{\\s2\\li720\\sbasedon1 Sub;}"
        "{\\s18\\sl360\\slmult1\\sbasedon0 Spaced;}{\\s3\\sa240\\sbasedon4 A;}{\\s4\\sb240\\sbasedon3 B;}"
        "{\\s5\\sbasedon2 Deeper;}{\\*\\cs10\\additive\\i Emphasis;}{\\*\\cs11\\ul\\sbasedon10 Strong emphasis;}{\\*\\ts12\\tsrowd\\fs40 Grid;}}";
    Loaded loaded = load(doc(sheet + "\\pard\\s18 spaced\\par\\pard\\s2 sub\\par\\pard\\s18\\sl240\\slmult1 own\\par"
                                     "\\pard\\s3 cycle\\par\\pard plain {\\cs11 run} text\\par\\pard\\s5 deeper\\par"));
    ASSERT_TRUE(loaded.result.ok());
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 8u);
    const ParaStyle& spaced = loaded.sheet.para(items[0]->paraNo);
    EXPECT_EQ(spaced.lineSpacingType, LineSpacingType::Percent);
    EXPECT_EQ(spaced.lineSpacing, 150);
    const ParaStyle& sub = loaded.sheet.para(items[1]->paraNo);
    EXPECT_EQ(sub.alignment, Alignment::Center);
    // Spacing, indents and bold that the named style sets itself are at their defaults where the
    // text does not repeat them, as Word writes and word processors read them; from its bases they come.
    EXPECT_EQ(sub.leftIndent, 0);
    EXPECT_TRUE(loaded.sheet.text(items[1]->styleNo).style & kBold);
    EXPECT_EQ(loaded.sheet.para(items[7]->paraNo).leftIndent, 48);
    EXPECT_EQ(loaded.sheet.para(items[2]->paraNo).lineSpacing, 100);  // what it sets itself wins
    const ParaStyle& cycle = loaded.sheet.para(items[3]->paraNo);
    EXPECT_EQ(cycle.spaceAfter, 0);
    EXPECT_EQ(cycle.spaceBefore, 16);
    const TextStyle& run = loaded.sheet.text(items[5]->styleNo);
    EXPECT_EQ(run.style & (kItalic | kUnderline), kItalic | kUnderline);
    EXPECT_EQ(loaded.sheet.text(items[6]->styleNo).style & (kItalic | kUnderline), 0);
    EXPECT_EQ(allText(loaded.doc), "spaced|sub|own|cycle|plain run text|deeper");
}

// Word names a paragraph's style and then writes its formats again in full: a heading's bold
// that its text leaves out is not there, and the style's tabs restated are one set, not two.
TEST(RtfReaderFidelity, TextRestatingItsStyleKeepsOneSetOfTabsAndDropsWhatItLeavesOut) {
    Loaded loaded = load(doc("{\\stylesheet{\\fs24 Normal;}{\\s2\\sb40\\tx720\\tqr\\tx4000\\b\\sbasedon0 heading 2;}}"
                             "\\pard\\plain\\s2\\sb40\\tx720\\tqr\\tx4000 {\\fs24 Heading}\\par"));
    ASSERT_TRUE(loaded.result.ok());
    auto items = textItems(loaded.doc);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(loaded.sheet.para(items[0]->paraNo).tabs.size(), 2u);
    EXPECT_FALSE(loaded.sheet.text(items[0]->styleNo).style & kBold);
}

}  // namespace
}  // namespace jov::richtext
