#include "widgets/caption_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::widgets {
namespace {

// Every character is 7 pixels wide, so the expected breaks can be worked out by hand.
class FixedWidth : public TextMeasure {
public:
    int width(std::u16string_view text) const override { return 7 * static_cast<int>(text.size()); }
};

std::vector<std::u16string> wrapped(std::u16string_view text, int maxWidth) {
    std::vector<std::u16string> lines;
    for (std::u16string_view line : wrapWords(text, maxWidth, FixedWidth{})) lines.emplace_back(line);
    return lines;
}

TEST(WrapWords, BreaksAtBlanksWhereTheLineWouldNotFit) {
    struct Case {
        const char* note;
        std::u16string text;
        int maxWidth;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"fits on one line", u"Thoát", 100, {u"Thoát"}},
        {"exactly the width still fits", u"ab cd", 35, {u"ab cd"}},
        {"one pixel less breaks", u"ab cd", 34, {u"ab", u"cd"}},
        {"greedy: as many words as fit", u"aa bb cc dd", 55, {u"aa bb", u"cc dd"}},
        {"a long word stands alone, to be clipped", u"a verylongword b", 42, {u"a", u"verylongword", u"b"}},
        {"blanks at the ends and runs of blanks", u"  ab   cd  ", 14, {u"ab", u"cd"}},
        {"line feeds force breaks", u"ab\r\ncd ef", 100, {u"ab", u"cd ef"}},
        {"empty and blank texts give no line", u"   ", 100, {}},
        {"no room at all: a word per line", u"ab cd", 0, {u"ab", u"cd"}},
        // The reader-installer caption at the button's width (206 - 4) in 7-pixel characters
        // (28 per line) takes two lines, as on screen.
        {"reader installer", u"Cài đặt phần mềm đọc tài liệu hướng dẫn sử dụng", 202,
         {u"Cài đặt phần mềm đọc tài", u"liệu hướng dẫn sử dụng"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapped(c.text, c.maxWidth), c.lines) << c.note;
    }
}

TEST(LayoutCaption, CentresEachLineAndTheBlock) {
    // Two lines in a 202 x 30 box at (2, 2), lines 16 high: the block is 32 high, so it overflows
    // the box by one pixel above and below.
    const Rect box{2, 2, 2 + 202, 2 + 30};
    const std::vector<CaptionLine> lines = layoutCaption(u"abcd ef", box, 16, FixedWidth{});
    ASSERT_EQ(lines.size(), 1u);  // 7 characters = 49 pixels: one line
    EXPECT_EQ(lines[0].x, 2 + (202 - 49) / 2);
    EXPECT_EQ(lines[0].y, 2 + (30 - 16) / 2);

    const std::vector<CaptionLine> two = layoutCaption(u"abcd ef", Rect{2, 2, 2 + 30, 2 + 30}, 16, FixedWidth{});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].text, u"abcd");
    EXPECT_EQ(two[0].x, 2 + (30 - 28) / 2);
    EXPECT_EQ(two[0].y, 2 + (30 - 32) / 2);
    EXPECT_EQ(two[1].y, two[0].y + 16);
    EXPECT_EQ(two[1].x, 2 + (30 - 14) / 2);
}

TEST(LayoutCaption, EmptyCaptionPlacesNothing) {
    EXPECT_TRUE(layoutCaption(u"", Rect{0, 0, 100, 20}, 16, FixedWidth{}).empty());
}

}  // namespace
}  // namespace jov::widgets
