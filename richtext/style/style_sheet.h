// The style sheet of a rich-text view: numbered text, paragraph and list styles that document
// items refer to by number, plus sheet-wide colours and defaults. Loading a document appends
// the styles it lacks; lookup of an equal style is a hash probe, not a scan, so a document
// with a million runs costs a million probes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/color.h"

namespace jov::richtext {

// Font style bits (TextStyle::style).
enum FontStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
// Extra font style bits (TextStyle::styleEx).
// Superscript and subscript (\super, \sub) draw at two thirds of the size, raised or lowered; a
// vertical shift (\up, \dn) moves text at its own size.
enum FontStyleEx : uint8_t { kOverline = 1, kSuperscript = 2, kSubscript = 4 };
constexpr uint8_t kScriptBits = kSuperscript | kSubscript;
// Protection bits (TextStyle::protection).
enum Protection : uint8_t {
    kStyleProtect = 1, kDoNotAutoSwitch = 2, kProtectModify = 4, kProtectDelete = 8,
};

// Windows character sets that the reader and the sheet name.
constexpr int kAnsiCharset = 0;
constexpr int kDefaultCharset = 1;
constexpr int kSymbolCharset = 2;
constexpr int kVietnameseCharset = 163;

struct TextStyle {
    std::u16string styleName;
    std::u16string fontName = u"Arial";
    int sizeDouble = 20;  // font size in half-points
    uint8_t style = 0;    // FontStyle bits
    uint8_t styleEx = 0;  // FontStyleEx bits
    Color color = Color::fromSystem(SystemColor::WindowText);
    Color backColor;       // none: transparent
    Color hoverColor;      // none: the sheet's hover colour
    Color hoverBackColor;  // none: background not painted while hovered
    int charset = kDefaultCharset;
    int charScale = 100;   // horizontal scale, percent
    int charSpacing = 0;   // extra space between characters, pixels
    int vShift = 0;        // vertical shift, percent of the font height (+ raises)
    bool jump = false;     // link text: hand cursor and hover colours
    int jumpCursor = 101;  // the system hand cursor
    int nextStyleNo = -1;
    uint8_t protection = 0;
    bool unicode = true;
};

// True when two text styles format text alike: everything but names, editing hints (next style,
// protection), link behaviour and hover colours. Font names are compared without regard to case.
bool sameTextFormatting(const TextStyle& a, const TextStyle& b);

enum class Alignment : uint8_t { Left, Right, Center, Justify };

enum class BorderStyle : uint8_t { None, Single, Double, Triple, ThickInside, ThickOutside, DoubleThick };

struct Sides {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Sides&, const Sides&) = default;
};

struct VisibleSides {
    bool left = true, top = true, right = true, bottom = true;
    friend bool operator==(const VisibleSides&, const VisibleSides&) = default;
};

struct ParaBorder {
    BorderStyle style = BorderStyle::None;
    Color color = Color::fromSystem(SystemColor::WindowText);
    int width = 1;                 // pixels
    int internalWidth = 1;         // gap between double lines, pixels
    Sides offsets;                 // distance from the text, pixels
    VisibleSides visibleSides;
    friend bool operator==(const ParaBorder&, const ParaBorder&) = default;
};

struct ParaBackground {
    Color color;                   // none: no background
    Sides offsets;
    friend bool operator==(const ParaBackground&, const ParaBackground&) = default;
};

enum class TabAlign : uint8_t { Left, Right, Center };

struct TabStop {
    int position = 0;  // pixels from the left indent
    TabAlign align = TabAlign::Left;
    std::u16string leader;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

enum class LineSpacingType : uint8_t { Percent, Space, AtLeast, Exactly };

// Paragraph options (ParaStyle::options).
enum ParaOption : uint8_t { kKeepLinesTogether = 1, kKeepWithNext = 2, kNoWrap = 4, kReadOnly = 8 };

struct ParaStyle {
    std::u16string styleName;
    Alignment alignment = Alignment::Left;
    int firstIndent = 0, leftIndent = 0, rightIndent = 0;  // pixels
    int spaceBefore = 0, spaceAfter = 0;                   // pixels
    LineSpacingType lineSpacingType = LineSpacingType::Percent;
    int lineSpacing = 100;  // percent, or pixels for the other types
    ParaBorder border;
    ParaBackground background;
    std::vector<TabStop> tabs;
    uint8_t options = 0;  // ParaOption bits
    int nextParaNo = -1;
};

// True when two paragraph styles lay out alike (everything but the name and next style).
bool sameParaFormatting(const ParaStyle& a, const ParaStyle& b);

enum class ListType : uint8_t {
    Bullet, Picture, ImageList, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman,
};

// List level options (ListLevel::options).
enum ListLevelOption : uint8_t { kContinuous = 1, kLevelReset = 2, kLegalStyleNumbering = 4 };

struct ListLevel {
    ListType type = ListType::Bullet;
    std::u16string formatString = u"\u00B7";  // marker text; %0..%8 stand for level counters
    std::u16string fontName = u"Symbol";
    int fontSizeDouble = 24;
    uint8_t fontStyle = 0;
    int fontCharset = kSymbolCharset;
    Color fontColor = Color::fromSystem(SystemColor::WindowText);
    int leftIndent = 24, firstIndent = 0, markerIndent = 0;  // pixels
    Alignment markerAlignment = Alignment::Left;
    int startFrom = 1;
    uint8_t options = kContinuous | kLevelReset;
    friend bool operator==(const ListLevel&, const ListLevel&) = default;
};

struct ListStyle {
    std::u16string styleName;
    int64_t lstId = 0;
    std::vector<ListLevel> levels;
};

// True when two list styles number alike (levels equal; names and ids aside).
bool sameListFormatting(const ListStyle& a, const ListStyle& b);

// A small device-independent bitmap: rows top-down, pixels 0xRRGGBB.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class StyleSheet {
public:
    // Text styles.
    int textCount() const { return int(textStyles_.size()); }
    const TextStyle& text(int no) const { return textStyles_[size_t(no)]; }
    int appendText(TextStyle style);  // returns the new style's number
    // The first text style formatted like `wanted` (see sameTextFormatting), or -1.
    // jumpOnly: only link styles qualify; allowJump: link styles qualify as well.
    int findText(const TextStyle& wanted, bool jumpOnly, bool allowJump) const;

    // Paragraph styles.
    int paraCount() const { return int(paraStyles_.size()); }
    const ParaStyle& para(int no) const { return paraStyles_[size_t(no)]; }
    int appendPara(ParaStyle style);
    int findPara(const ParaStyle& wanted) const;

    // List styles.
    int listCount() const { return int(listStyles_.size()); }
    const ListStyle& list(int no) const { return listStyles_[size_t(no)]; }
    int appendList(ListStyle style);
    int findList(const ListStyle& wanted) const;

    // Sheet-wide settings.
    Color hoverColor = Color::fromRgb(0xFF0000);
    Color checkpointColor = Color::fromRgb(0x00FF00);
    Color selectionColor = Color::fromSystem(SystemColor::Highlight);
    Color selectionTextColor = Color::fromSystem(SystemColor::HighlightText);
    int defCodePage = 1252;
    int tabWidth = 48;  // default tab stop distance, pixels
    Bitmap invalidPicture;

    // How many styles the find functions have compared with the wanted one so far: a lookup takes
    // one comparison unless styles of unequal formatting share a hash. For tests and benchmarks.
    uint64_t formattingComparisons() const { return comparisons_; }

private:
    std::vector<TextStyle> textStyles_;
    std::vector<ParaStyle> paraStyles_;
    std::vector<ListStyle> listStyles_;
    // Formatting hash -> style numbers in ascending order.
    std::unordered_map<size_t, std::vector<int>> textIndex_, paraIndex_, listIndex_;
    mutable uint64_t comparisons_ = 0;
};

}  // namespace jov::richtext
