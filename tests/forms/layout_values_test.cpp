/*
 * Checks that typed lookups on a parsed layout object return the stored value when its kind fits
 * and a fallback when it does not. A single control text is parsed anew before each test, and the
 * tests then read the resulting object without changing it. The "Or" getters take an object, a
 * property name and a default, while integerOf and colorOf take a pointer to a value and can
 * report that there is none.
 */
#include "forms/layout_values.h"

#include <gtest/gtest.h>

namespace jov::forms {
namespace {

constexpr std::string_view kControl = R"(object B: TB
  Width = 206
  Huge = 4294967296
  Caption = 'Tho'#225't'
  Visible = False
  Enabled = true
  Fixed = #8DBDFF
  Named = clNavy
  System = clMenuHighlight
  Nothing = clNone
  Unknown = clNoSuchColour
  Style = [fsBold, fsItalic]
  Items = <
    item
      Size = 12
      Color = clWhite
    end>
  Data = {0102}
end
)";

class LayoutValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error converts to true on failure. A fatal failure in SetUp makes gtest skip the
        // test body, so no getter runs on a half-parsed object.
        LayoutError error = parseLayout(kControl, control);
        ASSERT_FALSE(error) << error.describe();
    }
    LayoutObject control;
};

TEST_F(LayoutValuesTest, GettersReadTheirKind) {
    EXPECT_EQ(integerOr(control, "Width", -1), 206);
    // The quoted parts and the character code join into one string: 'Tho', then #225, which is
    // U+00E1, then 't'.
    EXPECT_EQ(stringOr(control, "Caption"), u"Tho\u00E1t");
    EXPECT_EQ(identifierOr(control, "Named"), "clNavy");
    EXPECT_FALSE(booleanOr(control, "Visible", true));
    EXPECT_TRUE(booleanOr(control, "Enabled", false)) << "True and False in any case";
    EXPECT_TRUE(hasSetMember(control, "Style", "fsItalic"));
    EXPECT_FALSE(hasSetMember(control, "Style", "fsUnderline"));
    ASSERT_NE(bytesOf(control, "Data"), nullptr);
    EXPECT_EQ(*bytesOf(control, "Data"), (std::vector<uint8_t>{1, 2}));
}

TEST_F(LayoutValuesTest, ColoursFromHexNamesAndSystemNames) {
    EXPECT_EQ(colorOr(control, "Fixed"), Color::fromRgb(0x8DBDFF));
    EXPECT_EQ(colorOr(control, "Named"), Color::fromRgb(0x000080));
    EXPECT_EQ(colorOr(control, "System"), Color::fromSystem(SystemColor::MenuHighlight));
    // The default differs from none on purpose, so a stored clNone can be told from a fallback.
    EXPECT_EQ(colorOr(control, "Nothing", Color::fromRgb(1)), Color::none()) << "clNone is a colour: none";
    EXPECT_EQ(colorOr(control, "Unknown", Color::fromRgb(1)), Color::fromRgb(1));
    EXPECT_EQ(colorOf(control.find("Caption")->value), std::nullopt);
}

// A missing property, one of another kind or one out of range gives the default.
TEST_F(LayoutValuesTest, FallBackOnMissingOrMismatchedProperties) {
    EXPECT_EQ(integerOr(control, "Height", 34), 34);
    EXPECT_EQ(integerOr(control, "Caption", 34), 34);
    EXPECT_EQ(integerOr(control, "Huge", 34), 34);
    // 4294967296 is 2^32, one more than 32 bits hold. The value itself is intact here, so the
    // default on the line above comes from the range check in integerOr and not from parsing.
    EXPECT_EQ(integerOf(control.find("Huge") ? &control.find("Huge")->value : nullptr), 4294967296);
    EXPECT_EQ(stringOr(control, "Width", u"none"), u"none");
    EXPECT_EQ(identifierOr(control, "Caption", "x"), "x");
    EXPECT_TRUE(booleanOr(control, "Named", true));
    // The identifier's text matches the member asked for, but a lone identifier is not a set.
    EXPECT_FALSE(hasSetMember(control, "Named", "clNavy"));
    EXPECT_EQ(itemsOf(control, "Style"), nullptr);
    EXPECT_EQ(bytesOf(control, "Missing"), nullptr);
}

TEST_F(LayoutValuesTest, WorkOnCollectionItems) {
    const auto* items = itemsOf(control, "Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(integerOr((*items)[0], "Size", 0), 12);
    EXPECT_EQ(colorOr((*items)[0], "Color"), Color::fromRgb(0xFFFFFF));
    EXPECT_EQ(integerOr((*items)[0], "Width", 7), 7);
}

}  // namespace
}  // namespace jov::forms
