// Style lookup: a style that differs from those in the sheet in any one field its kind's equality
// compares is told apart by the hash, so finding it takes one comparison however many styles differ
// only in that field. A field left out of the hash makes every such lookup walk a chain, and reading
// a document of many such paragraphs or lists quadratic.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "richtext/style/style_sheet.h"

namespace jov::richtext {
namespace {

// Fills a fresh sheet with styles that vary in a single field, looks each one up again and reads
// how far the sheet's comparison counter moved. Each test holds a table of variations for one kind
// of style and passes every row to expectOneComparisonPerLookup, with two lambdas that append and
// find that kind. The same vary function builds both the stored and the wanted style, so it must
// give the same result for the same n.
constexpr int kVariants = 50;

// Styles 1..count differ from each other in one field only (and from style 0, the default).
template <typename Style>
struct Variation {
    // Shown through SCOPED_TRACE, so a failure in the shared helper names the field at fault.
    const char* field;
    // Must give a different value for each n and never the default one. Otherwise two stored
    // styles would be equal, and the lookup could not be expected to return n.
    std::function<void(Style&, int)> vary;  // gives the field its value number n, 1 <= n <= count
    // Enumerations and the combinations of visible sides have fewer than 50 distinct values, so
    // their rows set a smaller count.
    int count = kVariants;                  // fewer for fields of fewer values
};

// The sheet has separately named methods for text, paragraph and list styles; taking append and
// find as parameters lets one body serve all three.
template <typename Style, typename Append, typename Find>
void expectOneComparisonPerLookup(const Variation<Style>& variation, Append append, Find find) {
    SCOPED_TRACE(variation.field);
    StyleSheet sheet;
    // The default takes index 0, so the style made from n lands at index n and the lookup can be
    // checked against n itself.
    append(sheet, Style{});
    for (int n = 1; n <= variation.count; ++n) {
        // Starts from the default again on each pass; a style carried over would accumulate
        // changes in the fields that vary with +=.
        Style style;
        variation.vary(style, n);
        append(sheet, std::move(style));
    }
    // Read after the appends, so comparisons made while filling the sheet, if any, don't count.
    const uint64_t before = sheet.formattingComparisons();
    for (int n = 1; n <= variation.count; ++n) {
        // Built anew instead of kept from the first loop, so the style has to be found by its
        // value.
        Style wanted;
        variation.vary(wanted, n);
        EXPECT_EQ(find(sheet, wanted), n);
    }
    // One comparison confirms each match, so 50 lookups may cost 50. If all the variants shared
    // one chain walked newest first, the cost would be 1 + 2 + ... + 50 = 1275.
    EXPECT_EQ(sheet.formattingComparisons() - before, uint64_t(variation.count));
}

// Each byte is a multiple of n: 50 gives 0x326496. The largest, 3 * 50 = 150, still fits in a
// byte, so nothing carries over and all the colors differ.
Color rgb(int n) { return Color::fromRgb(uint32_t(n) * 0x010203u); }
// Reads the lowest bit of n; with n shifted right by 0 to 3, it spreads the four low bits over the
// four sides of a border.
bool odd(int n) { return n % 2; }

TEST(StyleSheetLookup, TextStylesDifferingInOneFieldAreFoundWithOneComparison) {
    // Fields changed with += move away from whatever default they have, as n is at least 1. Fields
    // set with = rely on their default lying outside 1..count.
    const Variation<TextStyle> variations[] = {
        {"fontName", [](TextStyle& s, int n) { s.fontName = u"Font " + std::u16string(size_t(n), u'x'); }},
        {"sizeDouble", [](TextStyle& s, int n) { s.sizeDouble += n; }},
        {"style", [](TextStyle& s, int n) { s.style = uint8_t(n); }},
        {"styleEx", [](TextStyle& s, int n) { s.styleEx = uint8_t(n); }},
        {"color", [](TextStyle& s, int n) { s.color = rgb(n); }},
        {"backColor", [](TextStyle& s, int n) { s.backColor = rgb(n); }},
        {"charset", [](TextStyle& s, int n) { s.charset += n; }},
        {"charScale", [](TextStyle& s, int n) { s.charScale += n; }},
        {"charSpacing", [](TextStyle& s, int n) { s.charSpacing = n; }},
        {"vShift", [](TextStyle& s, int n) { s.vShift = n; }},
    };
    for (const auto& variation : variations)
        expectOneComparisonPerLookup(
            variation, [](StyleSheet& sheet, TextStyle s) { sheet.appendText(std::move(s)); },
            [](const StyleSheet& sheet, const TextStyle& s) { return sheet.findText(s, false, false); });
}

TEST(StyleSheetLookup, ParagraphStylesDifferingInOneFieldAreFoundWithOneComparison) {
    // visibleSides takes n as four bits: 5 is binary 0101 and turns on the first and third sides.
    // Its count of 14 stops short of 15, which would turn on all four. The rows for tab alignment
    // and leader keep the position at 7, so their variants differ from each other in that one
    // member.
    const Variation<ParaStyle> variations[] = {
        {"alignment", [](ParaStyle& s, int n) { s.alignment = Alignment(n); }, 3},
        {"firstIndent", [](ParaStyle& s, int n) { s.firstIndent = n; }},
        {"leftIndent", [](ParaStyle& s, int n) { s.leftIndent = n; }},
        {"rightIndent", [](ParaStyle& s, int n) { s.rightIndent = n; }},
        {"spaceBefore", [](ParaStyle& s, int n) { s.spaceBefore = n; }},
        {"spaceAfter", [](ParaStyle& s, int n) { s.spaceAfter = n; }},
        {"lineSpacing", [](ParaStyle& s, int n) { s.lineSpacing += n; }},
        {"lineSpacingType", [](ParaStyle& s, int n) { s.lineSpacingType = LineSpacingType(n); }, 3},
        {"border.style", [](ParaStyle& s, int n) { s.border.style = BorderStyle(n); }, 6},
        {"border.color", [](ParaStyle& s, int n) { s.border.color = rgb(n); }},
        {"border.width", [](ParaStyle& s, int n) { s.border.width += n; }},
        {"border.internalWidth", [](ParaStyle& s, int n) { s.border.internalWidth += n; }},
        {"border.offsets.left", [](ParaStyle& s, int n) { s.border.offsets.left = n; }},
        {"border.offsets.top", [](ParaStyle& s, int n) { s.border.offsets.top = n; }},
        {"border.offsets.right", [](ParaStyle& s, int n) { s.border.offsets.right = n; }},
        {"border.offsets.bottom", [](ParaStyle& s, int n) { s.border.offsets.bottom = n; }},
        {"border.visibleSides",
         [](ParaStyle& s, int n) { s.border.visibleSides = {odd(n), odd(n >> 1), odd(n >> 2), odd(n >> 3)}; }, 14},
        {"background.color", [](ParaStyle& s, int n) { s.background.color = rgb(n); }},
        {"background.offsets.left", [](ParaStyle& s, int n) { s.background.offsets.left = n; }},
        {"background.offsets.top", [](ParaStyle& s, int n) { s.background.offsets.top = n; }},
        {"background.offsets.right", [](ParaStyle& s, int n) { s.background.offsets.right = n; }},
        {"background.offsets.bottom", [](ParaStyle& s, int n) { s.background.offsets.bottom = n; }},
        {"tabs.position", [](ParaStyle& s, int n) { s.tabs = {TabStop{n, TabAlign::Left, {}}}; }},
        {"tabs.align", [](ParaStyle& s, int n) { s.tabs = {TabStop{7, TabAlign(n), {}}}; }, 2},
        {"tabs.leader", [](ParaStyle& s, int n) { s.tabs = {TabStop{7, TabAlign::Left, std::u16string(size_t(n), u'.')}}; }},
        {"options", [](ParaStyle& s, int n) { s.options = uint8_t(n); }},
    };
    for (const auto& variation : variations)
        expectOneComparisonPerLookup(
            variation, [](StyleSheet& sheet, ParaStyle s) { sheet.appendPara(std::move(s)); },
            [](const StyleSheet& sheet, const ParaStyle& s) { return sheet.findPara(s); });
}

TEST(StyleSheetLookup, ListStylesDifferingInOneFieldAreFoundWithOneComparison) {
    // Turns a change to one level into a change to a whole list style. The returned lambda copies
    // the function pointer, so it stays valid after this call. Varying the second level also
    // catches a hash that covers only the first one.
    auto level = [](void (*vary)(ListLevel&, int)) {
        return [vary](ListStyle& s, int n) {
            s.levels.assign(2, ListLevel{});  // the varied level is the second
            vary(s.levels[1], n);
        };
    };
    // The levels.size row makes lists of 1 to 50 identical levels, so only the number of levels
    // can tell them apart.
    const Variation<ListStyle> variations[] = {
        {"levels.size", [](ListStyle& s, int n) { s.levels.assign(size_t(n), ListLevel{}); }},
        {"type", level([](ListLevel& l, int n) { l.type = ListType(n); }), 7},
        {"formatString", level([](ListLevel& l, int n) { l.formatString = std::u16string(size_t(n), u'*'); })},
        {"fontName", level([](ListLevel& l, int n) { l.fontName = std::u16string(size_t(n), u'F'); })},
        {"fontSizeDouble", level([](ListLevel& l, int n) { l.fontSizeDouble += n; })},
        {"fontStyle", level([](ListLevel& l, int n) { l.fontStyle = uint8_t(n); })},
        {"fontCharset", level([](ListLevel& l, int n) { l.fontCharset += n; })},
        {"fontColor", level([](ListLevel& l, int n) { l.fontColor = rgb(n); })},
        {"leftIndent", level([](ListLevel& l, int n) { l.leftIndent += n; })},
        {"firstIndent", level([](ListLevel& l, int n) { l.firstIndent = n; })},
        {"markerIndent", level([](ListLevel& l, int n) { l.markerIndent = n; })},
        {"markerAlignment", level([](ListLevel& l, int n) { l.markerAlignment = Alignment(n); }), 3},
        {"startFrom", level([](ListLevel& l, int n) { l.startFrom += n; })},
        {"options", level([](ListLevel& l, int n) { l.options = uint8_t(n); })},
    };
    for (const auto& variation : variations)
        expectOneComparisonPerLookup(
            variation, [](StyleSheet& sheet, ListStyle s) { sheet.appendList(std::move(s)); },
            [](const StyleSheet& sheet, const ListStyle& s) { return sheet.findList(s); });
}

}  // namespace
}  // namespace jov::richtext
