/*
 * Builds a rich-text StyleSheet from the RVStyle1 object of a layout resource.
 * loadStyleSheetContent parses the text and finds the object; fillStyleSheet then reads the
 * sheet's own values and turns each item of the three style collections into a style through
 * textStyleOf, paraStyleOf and listStyleOf, the last calling listLevelOf for its levels. One
 * Checker is passed down through them and gathers messages for names the tables do not hold. Such
 * a problem does not stop the work: the setting concerned keeps its fallback and the rest is still
 * read.
 */
#include "intro/style_sheet_content.h"

#include <algorithm>
#include <array>
#include <span>

#include "forms/layout_values.h"
#include "richtext/picture/bitmap_file.h"

namespace jov::intro {

using forms::LayoutItem;
using forms::LayoutObject;
using forms::LayoutValue;
using namespace richtext;

namespace {

// Pairs a name as the resource spells it with a number; the enum tables store enumerators as int
// so that one lookup serves them and the character sets alike.
struct NamedNumber {
    std::string_view name;
    int value;
};

// The values are the Windows character set numbers. ANSI_CHARSET is 0, a valid result, which is
// why a failed lookup must answer -1 and not 0.
constexpr std::array kCharsets{
    NamedNumber{"ANSI_CHARSET", 0},      NamedNumber{"DEFAULT_CHARSET", 1},
    NamedNumber{"SYMBOL_CHARSET", 2},    NamedNumber{"MAC_CHARSET", 77},
    NamedNumber{"SHIFTJIS_CHARSET", 128}, NamedNumber{"HANGEUL_CHARSET", 129},
    NamedNumber{"JOHAB_CHARSET", 130},   NamedNumber{"GB2312_CHARSET", 134},
    NamedNumber{"CHINESEBIG5_CHARSET", 136}, NamedNumber{"GREEK_CHARSET", 161},
    NamedNumber{"TURKISH_CHARSET", 162}, NamedNumber{"VIETNAMESE_CHARSET", 163},
    NamedNumber{"HEBREW_CHARSET", 177},  NamedNumber{"ARABIC_CHARSET", 178},
    NamedNumber{"BALTIC_CHARSET", 186},  NamedNumber{"RUSSIAN_CHARSET", 204},
    NamedNumber{"THAI_CHARSET", 222},    NamedNumber{"EASTEUROPE_CHARSET", 238},
    NamedNumber{"OEM_CHARSET", 255},
};

template <size_t N>
int lookup(const std::array<NamedNumber, N>& table, std::string_view name, int fallback) {
    for (const NamedNumber& entry : table)
        if (entry.name == name) return entry.value;
    return fallback;
}

// The array's length is deduced from its entries, so a new name needs only a new row. None of
// these values may be negative, because enumOr takes a negative result as not found.
constexpr std::array kAlignments{
    NamedNumber{"rvaLeft", int(Alignment::Left)}, NamedNumber{"rvaRight", int(Alignment::Right)},
    NamedNumber{"rvaCenter", int(Alignment::Center)}, NamedNumber{"rvaJustify", int(Alignment::Justify)},
};
// Markers have names of their own but share the Alignment enum; there is no justified marker, so
// such a name is reported as unknown.
constexpr std::array kMarkerAlignments{
    NamedNumber{"rvmaLeft", int(Alignment::Left)}, NamedNumber{"rvmaRight", int(Alignment::Right)},
    NamedNumber{"rvmaCenter", int(Alignment::Center)},
};
constexpr std::array kBorderStyles{
    NamedNumber{"rvbNone", int(BorderStyle::None)}, NamedNumber{"rvbSingle", int(BorderStyle::Single)},
    NamedNumber{"rvbDouble", int(BorderStyle::Double)}, NamedNumber{"rvbTriple", int(BorderStyle::Triple)},
    NamedNumber{"rvbThickInside", int(BorderStyle::ThickInside)},
    NamedNumber{"rvbThickOutside", int(BorderStyle::ThickOutside)},
    NamedNumber{"rvbDoubleThick", int(BorderStyle::DoubleThick)},
};
constexpr std::array kLineSpacingTypes{
    NamedNumber{"rvlsPercent", int(LineSpacingType::Percent)},
    NamedNumber{"rvlsSpace", int(LineSpacingType::Space)},
    NamedNumber{"rvlsLineHeightAtLeast", int(LineSpacingType::AtLeast)},
    NamedNumber{"rvlsLineHeightExact", int(LineSpacingType::Exactly)},
};
constexpr std::array kListTypes{
    NamedNumber{"rvlstBullet", int(ListType::Bullet)}, NamedNumber{"rvlstPicture", int(ListType::Picture)},
    NamedNumber{"rvlstImageList", int(ListType::ImageList)},
    NamedNumber{"rvlstDecimal", int(ListType::Decimal)},
    NamedNumber{"rvlstLowerAlpha", int(ListType::LowerAlpha)},
    NamedNumber{"rvlstUpperAlpha", int(ListType::UpperAlpha)},
    NamedNumber{"rvlstLowerRoman", int(ListType::LowerRoman)},
    NamedNumber{"rvlstUpperRoman", int(ListType::UpperRoman)},
};

// The properties each builder reads; any other is reported.
constexpr std::string_view kSheetProperties[] = {
    "Units", "HoverColor", "CheckpointColor", "SelColor", "SelTextColor", "DefCodePage", "TabWidth",
    "StyleTemplates", "TextStyles", "ParaStyles", "ListStyles", "InvalidPicture.Data"};
// Must stay in step with textStyleOf: a name read there but absent here still takes effect, yet is
// reported as unknown.
constexpr std::string_view kTextStyleProperties[] = {
    "StyleName", "FontName", "SizeDouble", "Size", "Style", "StyleEx", "Color", "BackColor", "HoverColor",
    "HoverBackColor", "Charset", "CharScale", "CharSpacing", "VShift", "Jump", "JumpCursor", "NextStyleNo",
    "Protection", "Unicode"};
constexpr std::string_view kParaStyleProperties[] = {
    "StyleName", "Alignment", "FirstIndent", "LeftIndent", "RightIndent", "SpaceBefore", "SpaceAfter",
    "LineSpacing", "LineSpacingType", "NextParaNo", "Options", "Border.Style", "Border.Color", "Border.Width",
    "Border.InternalWidth", "Border.BorderOffsets.Left", "Border.BorderOffsets.Top",
    "Border.BorderOffsets.Right", "Border.BorderOffsets.Bottom", "Border.VisibleBorders.Left",
    "Border.VisibleBorders.Top", "Border.VisibleBorders.Right", "Border.VisibleBorders.Bottom",
    "Background.Color", "Background.BorderOffsets.Left", "Background.BorderOffsets.Top",
    "Background.BorderOffsets.Right", "Background.BorderOffsets.Bottom"};
constexpr std::string_view kListStyleProperties[] = {"StyleName", "LstID", "Levels"};
constexpr std::string_view kListLevelProperties[] = {
    "ListType", "FormatString", "Font.Name", "Font.Size", "Font.SizeDouble", "Font.Style", "Font.Charset",
    "Font.Color", "LeftIndent", "FirstIndent", "MarkerIndent", "MarkerAlignment", "StartFrom", "Options"};

// Collects the names of properties that the builder does not know, so a typo in the resource
// shows up in a test instead of silently keeping a default.
class Checker {
public:
    // Keeps a reference, so the vector must outlive the checker; fillStyleSheet declares it first.
    Checker(std::vector<std::string>& problems) : problems_(problems) {}
    // A template because it is given both the RVStyle1 object and collection items, each of which
    // has a properties list. A mistyped Colour in the third text style is reported as
    // "TextStyles[2].Colour: unknown property".
    template <class Node>
    void knownOnly(const Node& node, std::string_view where, std::span<const std::string_view> known) {
        for (const forms::LayoutProperty& property : node.properties)
            if (std::find(known.begin(), known.end(), property.name) == known.end())
                report(std::string(where) + "." + property.name + ": unknown property");
    }
    void report(std::string problem) { problems_.push_back(std::move(problem)); }

private:
    std::vector<std::string>& problems_;
};

// Accepts a number or a name. A missing property gives the fallback silently, an unknown name
// gives it with a report.
template <class Node>
int charsetOr(const Node& node, forms::Name name, int fallback, Checker& checker, std::string_view where) {
    const LayoutValue* value = forms::valueOf(node, name);
    if (!value) return fallback;
    // A number is taken as it stands, without a look at kCharsets: 163 and VIETNAMESE_CHARSET give
    // the same result.
    if (auto number = forms::integerOf(value)) return int(*number);
    int charset = charsetFromName(value->identifier);
    if (charset < 0) {
        checker.report(std::string(where) + "." + std::string(name) + ": unknown character set");
        return fallback;
    }
    return charset;
}

// Returns the number behind an enum name for the caller to cast back to its enum. Only a value
// that is present but not in the table is reported, for example "ParaStyles[0].Alignment: unknown
// value".
template <class Node, size_t N>
int enumOr(const Node& node, forms::Name name, const std::array<NamedNumber, N>& table, int fallback,
           Checker& checker, std::string_view where) {
    const LayoutValue* value = forms::valueOf(node, name);
    if (!value) return fallback;
    // Asks for -1 rather than the caller's fallback, so that an unknown name can be told from one
    // that means the fallback.
    int found = lookup(table, value->identifier, -1);
    if (found < 0) {
        checker.report(std::string(where) + "." + std::string(name) + ": unknown value");
        return fallback;
    }
    return found;
}

// Builds the bit mask from nothing, so the result replaces a style's earlier bits and does not add
// to them. [fsBold, fsUnderline] gives kBold | kUnderline; other members of the set are ignored.
uint8_t fontStyleOf(const LayoutValue* value) {
    uint8_t bits = 0;
    if (forms::hasSetMember(value, "fsBold")) bits |= kBold;
    if (forms::hasSetMember(value, "fsItalic")) bits |= kItalic;
    if (forms::hasSetMember(value, "fsUnderline")) bits |= kUnderline;
    if (forms::hasSetMember(value, "fsStrikeOut")) bits |= kStrikeOut;
    return bits;
}

// Starts from a default TextStyle and passes a field's present value as the fallback, so a
// property the resource leaves out keeps the default. where names the item in messages, such as
// TextStyles[0].
TextStyle textStyleOf(const LayoutItem& item, Checker& checker, const std::string& where) {
    checker.knownOnly(item, where, kTextStyleProperties);
    TextStyle style;
    style.styleName = forms::stringOr(item, "StyleName");
    style.fontName = forms::stringOr(item, "FontName", style.fontName);
    // sizeDouble is twice Size. SizeDouble is read second, so it wins when both are given: Size 10
    // sets 20, then SizeDouble 21 makes it 21, a half size that Size alone cannot express.
    style.sizeDouble = forms::integerOr(item, "Size", style.sizeDouble / 2) * 2;
    style.sizeDouble = forms::integerOr(item, "SizeDouble", style.sizeDouble);
    style.style = fontStyleOf(forms::valueOf(item, "Style"));
    if (forms::hasSetMember(item, "StyleEx", "rvfsOverline")) style.styleEx |= kOverline;
    style.color = forms::colorOr(item, "Color", style.color);
    style.backColor = forms::colorOr(item, "BackColor", style.backColor);
    style.hoverColor = forms::colorOr(item, "HoverColor", style.hoverColor);
    style.hoverBackColor = forms::colorOr(item, "HoverBackColor", style.hoverBackColor);
    style.charset = charsetOr(item, "Charset", style.charset, checker, where);
    style.charScale = forms::integerOr(item, "CharScale", style.charScale);
    style.charSpacing = forms::integerOr(item, "CharSpacing", style.charSpacing);
    style.vShift = forms::integerOr(item, "VShift", style.vShift);
    style.jump = forms::booleanOr(item, "Jump", style.jump);
    style.jumpCursor = forms::integerOr(item, "JumpCursor", style.jumpCursor);
    style.nextStyleNo = forms::integerOr(item, "NextStyleNo", style.nextStyleNo);
    if (forms::hasSetMember(item, "Protection", "rvprStyleProtect")) style.protection |= kStyleProtect;
    if (forms::hasSetMember(item, "Protection", "rvprDoNotAutoSwitch")) style.protection |= kDoNotAutoSwitch;
    if (forms::hasSetMember(item, "Protection", "rvprModifyProtect")) style.protection |= kProtectModify;
    if (forms::hasSetMember(item, "Protection", "rvprDeleteProtect")) style.protection |= kProtectDelete;
    style.unicode = forms::booleanOr(item, "Unicode", style.unicode);
    return style;
}

// Reads four whole-number sides under a common prefix: "Border.BorderOffsets" looks up
// "Border.BorderOffsets.Left" and so on. A side that is missing counts as 0, so a resource may
// give just those it needs.
Sides sidesOf(const LayoutItem& item, std::string_view prefix) {
    std::string p(prefix);
    return {forms::integerOr(item, p + ".Left", 0), forms::integerOr(item, p + ".Top", 0),
            forms::integerOr(item, p + ".Right", 0), forms::integerOr(item, p + ".Bottom", 0)};
}

ParaStyle paraStyleOf(const LayoutItem& item, Checker& checker, const std::string& where) {
    checker.knownOnly(item, where, kParaStyleProperties);
    ParaStyle style;
    style.styleName = forms::stringOr(item, "StyleName");
    style.alignment = Alignment(enumOr(item, "Alignment", kAlignments, int(style.alignment), checker, where));
    // Missing indents and spacings become 0 here, whatever ParaStyle starts with; the line spacing
    // below keeps its default instead.
    style.firstIndent = forms::integerOr(item, "FirstIndent", 0);
    style.leftIndent = forms::integerOr(item, "LeftIndent", 0);
    style.rightIndent = forms::integerOr(item, "RightIndent", 0);
    style.spaceBefore = forms::integerOr(item, "SpaceBefore", 0);
    style.spaceAfter = forms::integerOr(item, "SpaceAfter", 0);
    style.lineSpacing = forms::integerOr(item, "LineSpacing", style.lineSpacing);
    style.lineSpacingType = LineSpacingType(
        enumOr(item, "LineSpacingType", kLineSpacingTypes, int(style.lineSpacingType), checker, where));
    style.nextParaNo = forms::integerOr(item, "NextParaNo", style.nextParaNo);
    if (forms::hasSetMember(item, "Options", "rvpaoKeepLinesTogether")) style.options |= kKeepLinesTogether;
    if (forms::hasSetMember(item, "Options", "rvpaoKeepWithNext")) style.options |= kKeepWithNext;
    if (forms::hasSetMember(item, "Options", "rvpaoNoWrap")) style.options |= kNoWrap;
    if (forms::hasSetMember(item, "Options", "rvpaoReadOnly")) style.options |= kReadOnly;

    ParaBorder& border = style.border;
    border.style = BorderStyle(enumOr(item, "Border.Style", kBorderStyles, int(border.style), checker, where));
    border.color = forms::colorOr(item, "Border.Color", border.color);
    border.width = forms::integerOr(item, "Border.Width", border.width);
    border.internalWidth = forms::integerOr(item, "Border.InternalWidth", border.internalWidth);
    border.offsets = sidesOf(item, "Border.BorderOffsets");
    // Visibility falls back to true where the offsets fall back to 0, so a border that names no
    // sides has all four visible.
    border.visibleSides = {forms::booleanOr(item, "Border.VisibleBorders.Left", true),
                           forms::booleanOr(item, "Border.VisibleBorders.Top", true),
                           forms::booleanOr(item, "Border.VisibleBorders.Right", true),
                           forms::booleanOr(item, "Border.VisibleBorders.Bottom", true)};
    style.background.color = forms::colorOr(item, "Background.Color", style.background.color);
    style.background.offsets = sidesOf(item, "Background.BorderOffsets");
    return style;
}

// Works like textStyleOf, with the marker's font under Font.* names. where is nested, for example
// ListStyles[0].Levels[2], so a message points at one level.
ListLevel listLevelOf(const LayoutItem& item, Checker& checker, const std::string& where) {
    checker.knownOnly(item, where, kListLevelProperties);
    ListLevel level;
    level.type = ListType(enumOr(item, "ListType", kListTypes, int(level.type), checker, where));
    level.formatString = forms::stringOr(item, "FormatString", level.formatString);
    level.fontName = forms::stringOr(item, "Font.Name", level.fontName);
    level.fontSizeDouble = forms::integerOr(item, "Font.Size", level.fontSizeDouble / 2) * 2;
    level.fontSizeDouble = forms::integerOr(item, "Font.SizeDouble", level.fontSizeDouble);
    // Tested first because fontStyleOf's result replaces the whole mask; a level without
    // Font.Style keeps the default bits.
    if (forms::valueOf(item, "Font.Style")) level.fontStyle = fontStyleOf(forms::valueOf(item, "Font.Style"));
    level.fontCharset = charsetOr(item, "Font.Charset", level.fontCharset, checker, where);
    level.fontColor = forms::colorOr(item, "Font.Color", level.fontColor);
    level.leftIndent = forms::integerOr(item, "LeftIndent", level.leftIndent);
    level.firstIndent = forms::integerOr(item, "FirstIndent", level.firstIndent);
    level.markerIndent = forms::integerOr(item, "MarkerIndent", level.markerIndent);
    level.markerAlignment = Alignment(
        enumOr(item, "MarkerAlignment", kMarkerAlignments, int(level.markerAlignment), checker, where));
    level.startFrom = forms::integerOr(item, "StartFrom", level.startFrom);
    // When Options is present the set replaces the default bits, hence the reset to 0:
    // [rvloLevelReset] leaves kContinuous off even if the default had it, and an empty set clears
    // the options. When it is absent the default stays.
    if (const LayoutValue* options = forms::valueOf(item, "Options")) {
        level.options = 0;
        if (forms::hasSetMember(options, "rvloContinuous")) level.options |= kContinuous;
        if (forms::hasSetMember(options, "rvloLevelReset")) level.options |= kLevelReset;
        if (forms::hasSetMember(options, "rvloLegalStyleNumbering")) level.options |= kLegalStyleNumbering;
    }
    return level;
}

ListStyle listStyleOf(const LayoutItem& item, Checker& checker, const std::string& where) {
    checker.knownOnly(item, where, kListStyleProperties);
    ListStyle style;
    style.styleName = forms::stringOr(item, "StyleName");
    if (auto id = forms::integerOf(forms::valueOf(item, "LstID"))) style.lstId = *id;
    if (const auto* levels = forms::itemsOf(item, "Levels"))
        for (size_t i = 0; i < levels->size(); ++i)
            style.levels.push_back(listLevelOf((*levels)[i], checker, where + ".Levels[" + std::to_string(i) + "]"));
    return style;
}

}  // namespace

int charsetFromName(std::string_view name) { return lookup(kCharsets, name, -1); }

// Fills the sheet in place: values the resource leaves out keep what the sheet already holds, and
// styles are appended to those it has. An empty result means nothing was reported.
std::vector<std::string> fillStyleSheet(const LayoutObject& rvStyle, StyleSheet& sheet) {
    std::vector<std::string> problems;
    Checker checker(problems);
    checker.knownOnly(rvStyle, rvStyle.name, kSheetProperties);
    // A layout without Units counts as pixels. Another unit is only reported; the lengths are
    // still read as the numbers they are.
    if (forms::identifierOr(rvStyle, "Units", "rvstuPixels") != "rvstuPixels")
        checker.report("Units: only rvstuPixels is supported");
    sheet.hoverColor = forms::colorOr(rvStyle, "HoverColor", sheet.hoverColor);
    sheet.checkpointColor = forms::colorOr(rvStyle, "CheckpointColor", sheet.checkpointColor);
    sheet.selectionColor = forms::colorOr(rvStyle, "SelColor", sheet.selectionColor);
    sheet.selectionTextColor = forms::colorOr(rvStyle, "SelTextColor", sheet.selectionTextColor);
    sheet.defCodePage = forms::integerOr(rvStyle, "DefCodePage", sheet.defCodePage);
    sheet.tabWidth = forms::integerOr(rvStyle, "TabWidth", sheet.tabWidth);

    if (const auto* items = forms::itemsOf(rvStyle, "TextStyles"))
        for (size_t i = 0; i < items->size(); ++i)
            sheet.appendText(textStyleOf((*items)[i], checker, "TextStyles[" + std::to_string(i) + "]"));
    if (const auto* items = forms::itemsOf(rvStyle, "ParaStyles"))
        for (size_t i = 0; i < items->size(); ++i)
            sheet.appendPara(paraStyleOf((*items)[i], checker, "ParaStyles[" + std::to_string(i) + "]"));
    if (const auto* items = forms::itemsOf(rvStyle, "ListStyles"))
        for (size_t i = 0; i < items->size(); ++i)
            sheet.appendList(listStyleOf((*items)[i], checker, "ListStyles[" + std::to_string(i) + "]"));

    // Data that decodeBmp rejects leaves the sheet's earlier picture in place and is reported; a
    // layout without the property is not a problem.
    if (const auto* data = forms::bytesOf(rvStyle, "InvalidPicture.Data")) {
        if (auto bitmap = decodeBmp(*data))
            sheet.invalidPicture = std::move(*bitmap);
        else
            checker.report("InvalidPicture.Data: not an uncompressed BMP");
    }
    return problems;
}

// Both early failures come back as a single message in the same list that holds property problems,
// and they leave the sheet untouched.
std::vector<std::string> loadStyleSheetContent(std::string_view layoutUtf8, StyleSheet& sheet) {
    LayoutObject root;
    if (forms::LayoutError error = forms::parseLayout(layoutUtf8, root))
        return {"layout line " + std::to_string(error.line) + ": " + error.message};
    // The object may be the layout's root or be found through it. The pointer refers into root,
    // which must stay alive until fillStyleSheet returns.
    const LayoutObject* rvStyle = root.name == "RVStyle1" ? &root : root.child("RVStyle1");
    if (!rvStyle) return {"the layout has no object RVStyle1"};
    return fillStyleSheet(*rvStyle, sheet);
}

}  // namespace jov::intro
