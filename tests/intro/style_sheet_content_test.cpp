// The sheet's starting content as the real layout resource gives it.
#include "intro/style_sheet_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/layout_resource.h"
#include "intro/reading_properties.h"

namespace jov::intro {
namespace {

using namespace richtext;

// JOV_SOURCE_DIR must be a string literal set by the build, as it is joined to the path at compile
// time. If the file cannot be opened the result is an empty string, so the failure shows up in the
// tests that use the text.
std::string readLayout() {
    std::ifstream in(JOV_SOURCE_DIR "/resources/jov80p.layout", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the whole resource into a new sheet for each test. Problems are collected here and not
// asserted, so one test reports them while the others still check their own fields.
class StartingContent : public ::testing::Test {
protected:
    void SetUp() override {
        problems = loadStyleSheetContent(readLayout(), sheet);
    }
    StyleSheet sheet;
    std::vector<std::string> problems;
};

TEST_F(StartingContent, HasTheDesignedCountsAndNoUnusedSettings) {
    // Each problem becomes a failure of its own without ending the test, so one run lists them all
    // and still checks the counts.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    EXPECT_EQ(sheet.textCount(), 12);
    EXPECT_EQ(sheet.paraCount(), 8);
    EXPECT_EQ(sheet.listCount(), 1);
    EXPECT_EQ(sheet.defCodePage, 1258);
    EXPECT_EQ(sheet.tabWidth, 48);
    EXPECT_EQ(sheet.hoverColor, Color::fromRgb(0xFF0000));
    EXPECT_EQ(sheet.checkpointColor, Color::fromRgb(0x00FF00));
}

TEST_F(StartingContent, TextStylesCarryTheirFields) {
    // Styles are addressed by their position in the sheet. Inserting one in the middle of the
    // layout shifts those behind it, and with them the numbers used in these tests.
    const TextStyle& heading = sheet.text(1);
    EXPECT_EQ(heading.styleName, u"Heading");
    EXPECT_EQ(heading.sizeDouble, 40);
    // Flag fields are compared for equality and not tested bit by bit, so an extra flag fails as
    // well as a missing one.
    EXPECT_EQ(heading.style, kBold);
    EXPECT_EQ(heading.color, Color::fromRgb(0x0000FF));
    EXPECT_EQ(heading.nextStyleNo, 0);
    EXPECT_EQ(heading.charset, kDefaultCharset);

    const TextStyle& coloredJump = sheet.text(5);
    EXPECT_TRUE(coloredJump.jump);
    EXPECT_EQ(coloredJump.fontName, u"Times New Roman");
    EXPECT_EQ(coloredJump.backColor, Color::fromRgb(0x408080));
    EXPECT_EQ(coloredJump.hoverColor, Color::fromRgb(0xFFFFCE));
    EXPECT_EQ(coloredJump.hoverBackColor, Color::fromRgb(0x0000FF));

    const TextStyle& symbols = sheet.text(6);
    EXPECT_EQ(symbols.charset, kSymbolCharset);
    EXPECT_EQ(symbols.protection, kStyleProtect | kDoNotAutoSwitch);
    EXPECT_EQ(sheet.text(7).vShift, -50);
    EXPECT_EQ(sheet.text(8).vShift, 50);
    EXPECT_EQ(sheet.text(9).styleEx, kOverline);
    // A system colour stays symbolic in the sheet; comparing it with a fixed RGB value would not
    // match.
    EXPECT_EQ(sheet.text(10).color, Color::fromSystem(SystemColor::CaptionText));
    EXPECT_EQ(sheet.text(10).style, kBold | kItalic);
    EXPECT_TRUE(sheet.text(4).hoverColor.isNone());  // link style 4 hovers in the sheet's red
}

TEST_F(StartingContent, ParagraphAndListStylesCarryTheirFields) {
    EXPECT_EQ(sheet.para(1).leftIndent, 50);
    EXPECT_EQ(sheet.para(4).alignment, Alignment::Justify);
    EXPECT_EQ(sheet.para(4).firstIndent, 30);
    const ParaStyle& framed = sheet.para(5);
    EXPECT_EQ(framed.border.style, BorderStyle::Single);
    EXPECT_EQ(framed.border.offsets, (Sides{2, 2, 2, 2}));
    EXPECT_EQ(framed.nextParaNo, 0);
    // Styles 6 and 7 form one frame: 6 has no bottom side, 7 has no top side, and 6 names 7 as its
    // next style. A change to one must be matched in the other.
    const ParaStyle& caption = sheet.para(6);
    EXPECT_EQ(caption.border.style, BorderStyle::ThickOutside);
    EXPECT_FALSE(caption.border.visibleSides.bottom);
    EXPECT_TRUE(caption.border.visibleSides.top);
    EXPECT_EQ(caption.background.color, Color::fromSystem(SystemColor::ActiveCaption));
    EXPECT_EQ(caption.background.offsets, (Sides{2, 2, 2, 8}));
    EXPECT_EQ(caption.nextParaNo, 7);
    EXPECT_FALSE(sheet.para(7).border.visibleSides.top);
    EXPECT_EQ(sheet.para(7).background.color, Color::fromSystem(SystemColor::ButtonFace));

    const ListStyle& bullets = sheet.list(0);
    EXPECT_EQ(bullets.styleName, u"Bullets");
    EXPECT_EQ(bullets.lstId, 67387906);
    // Fatal, because the lines below index the first level.
    ASSERT_EQ(bullets.levels.size(), 1u);
    // U+00B7 is a middle dot in Unicode, but the Symbol font draws a bullet at that code, so the
    // string and the font name below belong together.
    EXPECT_EQ(bullets.levels[0].formatString, u"\u00B7");
    EXPECT_EQ(bullets.levels[0].fontName, u"Symbol");
    EXPECT_EQ(bullets.levels[0].fontSizeDouble, 24);
    EXPECT_EQ(bullets.levels[0].leftIndent, 24);
    EXPECT_EQ(bullets.levels[0].options, kContinuous | kLevelReset);
}

TEST_F(StartingContent, InvalidPictureIsTheFramedBoxWithARedCross) {
    const Bitmap& picture = sheet.invalidPicture;
    // Both dimensions are fatal checks, because the pixel lookup below has 32 built in as the row
    // length and does not check its bounds.
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    // Pixels lie row by row from the top, so (9, 8) is element 8 * 32 + 9 = 265. Values are
    // 0xRRGGBB.
    auto at = [&](int x, int y) { return picture.pixels[size_t(y * 32 + x)]; };
    for (int i = 0; i < 32; ++i) {  // the grey frame
        EXPECT_EQ(at(i, 0), 0x808080u) << i;
        EXPECT_EQ(at(i, 31), 0x808080u) << i;
        EXPECT_EQ(at(0, i), 0x808080u) << i;
        EXPECT_EQ(at(31, i), 0x808080u) << i;
    }
    // The first pixel inside the frame, showing that the frame is one pixel thick at this corner.
    EXPECT_EQ(at(1, 1), 0xFFFFFFu);
    // The box runs from (9, 8) to (22, 23), 14 by 16 pixels. Its shading is sampled at one pixel
    // for each kind of edge.
    EXPECT_EQ(at(9, 8), 0x808080u);    // sunken box: grey top-left edge
    EXPECT_EQ(at(22, 23), 0x000000u);  // black outer bottom-right edge
    EXPECT_EQ(at(21, 22), 0xC0C0C0u);  // light-grey inner bottom-right edge
    // The red cross: both diagonals of a 5 x 5 square, centre included, its neighbours white.
    int red = 0;
    // Counts over the whole picture, so a stray red pixel is noticed even where no sample is
    // taken. Two diagonals of five share their centre: 5 + 5 - 1 = 9.
    for (uint32_t pixel : picture.pixels) red += pixel == 0xFF0000u;
    EXPECT_EQ(red, 9);
    EXPECT_EQ(at(15, 15), 0xFF0000u);
    EXPECT_EQ(at(13, 13), 0xFF0000u);
    EXPECT_EQ(at(17, 17), 0xFF0000u);
    EXPECT_EQ(at(13, 17), 0xFF0000u);
    // Lies in the cross's top row, right beside its corner at (13, 13).
    EXPECT_EQ(at(14, 13), 0xFFFFFFu);
}

// Reads the settings from the view's own object in the same resource, without a style sheet.
// parseLayout reports failure as true, hence the ASSERT_FALSE.
TEST(ReadSettingsFromLayout, TakesRichViewEdit1sReadingProperties) {
    forms::LayoutObject root;
    ASSERT_FALSE(forms::parseLayout(readLayout(), root));
    const forms::LayoutObject* view = root.child("RichViewEdit1");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> problems;
    ReadSettings settings = readSettingsFrom(*view, &problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(settings.textStyleMode, StyleReadMode::AddIfNeeded);
    EXPECT_EQ(settings.paraStyleMode, StyleReadMode::AddIfNeeded);
    EXPECT_TRUE(settings.useHypertextStyles);
    EXPECT_TRUE(settings.lineBreaksAsParagraphs);
    EXPECT_TRUE(settings.useCharsetForUnicode);
    EXPECT_TRUE(settings.skipHiddenText);
    EXPECT_FALSE(settings.ignorePictures);
}

}  // namespace
}  // namespace jov::intro
