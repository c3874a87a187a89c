// The document's list table (\listtable, \listoverridetable) and old-style paragraph numbering
// (\pn), and the numbering of list paragraphs. A list is a compact record whose levels lie in one
// shared array with their strings in one shared buffer: a document may define a list for every
// few hundred bytes, and the sheet's list styles are only made for the lists that number a paragraph.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_input_share.h"
#include "richtext/rtf/rtf_list_numbering.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/rtf/rtf_styles.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

struct ListMarker {
    ListMarkerInfo info;
    std::u16string text;
};

class ListTable {
public:
    // A list (16 bytes and its entry by id) and a level (some 40 bytes) cost more than the bytes of
    // RTF that can make them (`{\listlevel}` is twelve): a document defines at most so many.
    void allowFor(size_t inputSize);

    // A list destination's group opens in `state`, inside `parent`: \list, \listlevel (of a list or
    // of an override's \lfolevel), \lfolevel, \listoverride, \pn. False: the group is to be skipped,
    // a definition past the document's share or a level past the ninth.
    bool beginDestination(Cw word, GroupState& state, const GroupState& parent);
    // Takes a word of a list's definition (\listid \levelnfc \leveljc \levelstartat), of an old-style
    // one (\pnlvlblt \pndec \pnstart ... \pnf) or of a list paragraph (\ls \ilvl); false for any other
    // word. A definition's word outside the group of the definition changes nothing.
    bool applyWord(Cw word, int param, GroupState& state);
    // A list destination's group in `parent` ends with the text it held (\leveltext, \pntxtb,
    // \pntxta; moved from when kept); the fonts of a level's marker come from `styles`.
    void endDestination(const GroupState& state, GroupState& parent, std::u16string& text, StyleMapper& styles,
                        bool useCharsetForUnicode);

    // The marker of a paragraph in `para`'s list, counted on; null when it is in none.
    std::optional<ListMarker> nextMarker(const ParaFormat& para, StyleMapper& styles);

private:
    // What a list level's group says about the marker's font, indents and size.
    struct LevelFormat {
        int leftIndentTwips = 0, firstIndentTwips = 0;
        const FontEntry* font = nullptr;  // the group's \f, if it gave one
        bool fontGiven = false;
        const CharFormat* chr = nullptr;  // the group's format, for the font its text would take
        StyleMapper* styles = nullptr;
        int sizeDouble = 24;
        bool useCharsetForUnicode = false;
    };

    // \list ... \listid ... {\listlevel ...}. False when the document has defined its share.
    bool beginList();
    bool hasList() const { return !lists_.empty(); }
    // A new level of the last list; false when it has all its levels (the words then edit the last).
    bool beginLevel();
    bool hasLevel() const { return !lists_.empty() && lists_.back().levelCount > 0; }
    void setLevelText(std::u16string text);  // \leveltext as written: a length, then units and placeholders
    void finishLevel(const LevelFormat& format);

    // \listoverride \listidN \lsM, its \lfolevel groups in level order. A \listlevel in one gives
    // the override a list of its own: the list's levels with that one in place of the list's.
    void beginOverride();
    void nextOverrideLevel() { ++overrideLevel_; }
    bool beginOverrideLevel();  // then the level's words, and finishLevel
    void finishOverride(int ls);

    // \pn groups.
    // The new definition's index, or -1 when the document has defined its share of distinct ones
    // (each takes some 250 bytes; Word 95 repeats one in every list paragraph, kept once).
    int beginLegacy();
    bool hasLegacy() const { return !legacy_.empty(); }
    void setLegacyText(bool before, std::u16string text);
    int finishLegacy(const LevelFormat& format);  // the definition's index

    // A level's strings: a range of `chars_`.
    struct TextRef {
        uint32_t start = 0, length = 0;
    };
    // The fields of ListLevel the reader sets; the others keep their defaults.
    struct PackedLevel {
        TextRef format, font;
        int32_t leftIndent = 0, firstIndent = 0, markerIndent = 0, startFrom = 1;
        int32_t fontSizeDouble = 24;
        int16_t fontCharset = 0;
        ListType type = ListType::Bullet;
        Alignment markerAlignment = Alignment::Left;
    };
    struct ListRecord {
        int64_t id = 0;
        uint32_t firstLevel : 28 = 0;  // into levels_
        uint32_t levelCount : 4 = 0;
        int32_t sheetNo = -1;  // resolved on first use
    };
    static_assert(sizeof(ListRecord) == 16, "a document may define a list for every hundred bytes");
    // An override (\ls number) numbers the paragraphs of a list with counters of its own.
    struct Override {
        int32_t list = -1;      // lists_ index
        int32_t counters = -1;  // counters_ index, once it numbered a paragraph
    };
    struct LegacyList {
        ListLevel level;
        std::u16string before, after;
        bool bullet = false;
        int sheetNo = -1;
    };

    void setListId(int64_t id);  // for the list begun last
    void setLevelType(ListType type);
    void setLevelAlignment(Alignment alignment);
    void setLevelStart(int startFrom);
    void applyLegacyWord(Cw word);  // \pnlvlblt \pndec \pnucrm ...

    std::u16string_view textOf(TextRef ref) const { return std::u16string_view(chars_).substr(ref.start, ref.length); }
    TextRef keep(std::u16string_view text, TextRef now, const PackedLevel* previous);
    PackedLevel pack(const ListLevel& level, const PackedLevel& now, const PackedLevel* previous);
    ListLevel unpack(const PackedLevel& packed) const;
    void storeLevel();  // the level being edited back into levels_
    void copyBaseLevels(uint32_t upTo);  // the override's own list takes its list's levels up to `upTo`
    int resolve(ListRecord& list, StyleMapper& styles);

    std::vector<ListRecord> lists_;
    InputShare entries_{64, 16384};  // lists and levels the document may still define
    std::vector<PackedLevel> levels_;
    std::u16string chars_;
    ListLevel editing_;        // the last level of the last list, unpacked
    std::u16string levelText_;  // its raw \leveltext
    std::unordered_map<int, Override> overrides_;  // by \ls number
    std::unordered_map<int64_t, int> listById_;  // \listid -> lists_ index of the last list with that id
    int64_t overrideListId_ = 0;
    int overrideLevel_ = -1;  // the \lfolevel being read
    int overrideList_ = -1;   // lists_ index of the override's own list, once a level of its own began
    int overrideBase_ = -1;   // lists_ index of the list it overrides
    std::vector<std::array<int, kMaxListLevels>> counters_;
    std::unordered_map<int, int32_t> legacyCounters_;  // sheet list number -> counters_ index
    std::vector<LegacyList> legacy_;
    InputShare legacyShare_{256, 4096};  // distinct old-style definitions, likewise
};

}  // namespace jov::richtext::rtf
