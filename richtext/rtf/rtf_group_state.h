// What each RTF group carries (layer 3's state): the destination its text goes to, the character and
// paragraph format, and the style numbers last resolved for them. A `{` copies the state, a `}` drops
// it, so every group starts with its parent's formatting.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

enum class Dest : uint8_t {
    Body,        // document text, also field results, notes, \shppict, \nesttableprops
    FontTable,
    ColorTable,
    FieldInst,
    Picture,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    ListOverrideLevel,  // \lfolevel
    LegacyList,    // \pn
    LegacyBefore,  // \pntxtb
    LegacyAfter,   // \pntxta
    Bookmark,
    StyleSheet,  // the document's styles: each group in it defines one
    Shape,       // a shape's properties: only its text and its pictures are read
};

struct CharFormat {
    int font = -1;  // font table number; -1: the default font (\deff)
    int sizeDouble = 24;
    uint8_t style = 0;
    uint8_t script = 0;  // kSuperscript or kSubscript, of the text style's extra bits
    int color = 0;  // colour table index; 0 and unknown indexes are automatic
    int back = 0;   // colour table index; 0: none
    int vShift = 0;       // percent of the font height
    int charScale = 100;
    int charSpacingTwips = 0;
    bool hidden = false;
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

inline size_t hashCharFormat(const CharFormat& chr, bool inLink) {
    size_t h = size_t(chr.font) * 0x9E3779B1u;
    for (int v : {chr.sizeDouble, int(chr.style), int(chr.script), chr.color, chr.back, chr.vShift, chr.charScale,
                  chr.charSpacingTwips, int(inLink)})
        h = (h ^ size_t(v)) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

struct ParaBorderFormat {
    uint8_t sides = 0;  // bit 0 left, 1 top, 2 right, 3 bottom
    BorderStyle style = BorderStyle::None;
    int widthTwips = 0;
    int spaceTwips = 0;
    int color = 0;
};

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    int firstIndent = 0, leftIndent = 0, rightIndent = 0;  // twips
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    uint8_t options = 0;
    ParaBorderFormat border;
    int background = 0;  // colour index
    std::vector<TabStop> tabs;  // positions in twips until resolved
    TabAlign nextTabAlign = TabAlign::Left;
    char16_t nextTabLeader = 0;
    int tableDepth = 0;  // 0: body; \intbl 1; \itapN
    int listOverride = 0;  // \ls
    int listLevel = 0;     // \ilvl
    int legacyList = -1;   // \pn definition, index into the list table's legacy lists
    bool pageBreakBefore = false;
};

struct GroupState {
    Dest dest = Dest::Body;
    int uc = 1;
    int story = 0;
    int field = -1;   // the reader's index of the innermost field
    int picture = -1; // the reader's index of the picture while in \pict
    size_t destTextStart = 0;
    // The styles last resolved for the formats (the style mapper fills them in), or -1.
    int textStyleCache = -1;
    uint32_t styleGeneration = 0;
    int paraStyleCache = -1;
    bool inNestTableProps = false;

    const CharFormat& chr() const { return chr_; }
    const ParaFormat& para() const { return para_; }
    int link() const { return link_; }  // reader link index; -1 outside any hyperlink

    // Every change of the formats goes through these, which forget the style resolved for the old ones.
    CharFormat& changeChar() {
        textStyleCache = -1;
        return chr_;
    }
    ParaFormat& changePara() {
        paraStyleCache = -1;
        return para_;
    }
    void setLink(int link) {  // link styles differ
        link_ = link;
        textStyleCache = -1;
    }
    void resetChar() { changeChar() = CharFormat{}; }
    void resetPara() { changePara() = ParaFormat{}; }

private:
    CharFormat chr_;
    ParaFormat para_;
    int link_ = -1;
};

}  // namespace jov::richtext::rtf
