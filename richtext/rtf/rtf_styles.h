// The mapping of RTF formats onto the style sheet: the document's font and colour tables, and the
// text, paragraph and list styles that formats resolve to (an equal style of the sheet, a new one,
// or the reading settings' fixed one). Styles resolved for a group are kept in the group and in a
// small memo; whatever changes the tables forgets them here, in one place.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "richtext/encoding/code_page.h"
#include "richtext/rtf/rtf_input_share.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

struct FontEntry {
    std::u16string name;
    int charset = -1;
    int codePage = 0;
};

class StyleMapper {
public:
    StyleMapper(StyleSheet& sheet, const ReadSettings& settings, const CodePageConverter& converter);

    StyleSheet& sheet() { return sheet_; }

    // Fonts and code pages.
    const FontEntry* font(int number);  // -1: the default font
    int codePageFor(const CharFormat& chr);
    int ansiCodePage() const { return docAnsiCodePage_ ? docAnsiCodePage_ : converter_.ansiCodePage(); }
    void setAnsiCodePage(int codePage);        // \ansicpg
    void setPlatformCodePage(int codePage);    // \mac \pc \pca: unless \ansicpg gave one
    void setDefaultFont(int number);           // \deff
    // The font table: \fN starts an entry, its name ends it.
    bool fontPending() const { return pendingFontNo_ >= 0; }
    void beginFont(int number) { pendingFontNo_ = number; }
    void setFontCharset(int charset) { pendingFont_.charset = charset; }
    void setFontCodePage(int codePage) { pendingFont_.codePage = codePage; }
    void commitFont(std::u16string name);  // also drops an entry without a number
    // A font's entry takes some 80 bytes where `{\f1 a;}` is nine: a document defines at most so many.
    void allowFontsFor(size_t inputSize) { fontShare_.allowFor(inputSize); }

    // The colour table: \red \green \blue, then ';'.
    void setRed(int value) { red_ = value; colorGiven_ = true; }
    void setGreen(int value) { green_ = value; colorGiven_ = true; }
    void setBlue(int value) { blue_ = value; colorGiven_ = true; }
    void commitColor();
    void clearColors();
    Color colorAt(int index, Color fallback) const;

    // Styles.
    TextStyle wantedTextStyle(const CharFormat& chr);
    int textStyleFor(TextStyle wanted, bool inLink);
    int textStyleOf(GroupState& state) {
        if (state.textStyleCache >= 0 && state.styleGeneration == styleGeneration_) return state.textStyleCache;
        return resolveTextStyle(state);
    }
    int paraStyleOf(GroupState& state) {
        return state.paraStyleCache >= 0 ? state.paraStyleCache : resolveParaStyle(state);
    }
    int listStyleFor(ListStyle style);

    // The document's style sheet: each group just inside \stylesheet defines a paragraph style (\sN;
    // \s0 when it names none) or a character style (\csN) by the formats its words set, and names
    // the style it is based on. A paragraph's \sN or a run's \csN takes the style's formats, and
    // through its base those of the styles below, where it sets nothing itself.
    enum class DocStyleKind : uint8_t { Paragraph, Character, Other };
    void beginDocStyles(size_t groupDepth) { docStylesDepth_ = groupDepth; }
    void nameDocStyle(DocStyleKind kind, int number) {
        pendingKind_ = kind;
        pendingNumber_ = number;
    }
    void setDocStyleBase(int number) { pendingBase_ = number; }
    // The end of a group in the style sheet at `groupDepth`, with the formats its words set.
    void endDocStyle(size_t groupDepth, const ParaFormat& para, const CharFormat& chr);
    void applyDocStyle(DocStyleKind kind, int number, GroupState& state);
    // A record's memory (with its tabs) is taken in these units from the document's share.
    void allowDocStylesFor(size_t inputSize) { docStyleShare_.allowFor(inputSize); }

private:
    struct DocStyle {
        ParaFormat para;
        CharFormat chr;
        int64_t base = -1;  // key of the style it is based on
        // The formats among kResetByName that this style's own entry sets (not its bases'): a
        // paragraph or run naming it does not take these (see applyDocStyle).
        uint8_t ownResets = 0;
        bool resolved = false;  // its formats include its base's
        bool onChain = false;   // being resolved: a base met again closes a cycle
    };
    static int64_t docStyleKey(DocStyleKind kind, int number) { return int64_t(number) * 2 + int(kind); }
    bool takeDocStyleMemory(size_t tabs);
    DocStyle* resolvedDocStyle(int64_t key);
    int resolveTextStyle(GroupState& state);
    int resolveParaStyle(GroupState& state);
    void forgetResolvedStyles();  // after the font or colour table changed

    StyleSheet& sheet_;
    const ReadSettings& settings_;
    const CodePageConverter& converter_;
    const int textStylesBefore_, paraStylesBefore_, listStylesBefore_;  // the sheet's styles before reading

    int defaultFont_ = 0;
    int docAnsiCodePage_ = 0;
    std::unordered_map<int, FontEntry> fonts_;
    int cachedFontNo_ = -2;
    const FontEntry* cachedFont_ = nullptr;
    int pendingFontNo_ = -1;
    InputShare fontShare_{64, 4096};
    FontEntry pendingFont_;

    // Text styles recently resolved from character formats: documents switch among a few formats
    // over and over ({\b word} ...), and each switch would otherwise build and hash a style.
    struct StyleMemo {
        CharFormat chr;
        bool inLink = false;
        int styleNo = -1;
    };
    std::array<StyleMemo, 64> styleMemo_{};
    uint32_t styleGeneration_ = 0;

    std::unordered_map<int64_t, DocStyle> docStyles_;
    InputShare docStyleShare_{128, 4096};  // units of 64 bytes: half the input and 256 KB at most
    size_t docStylesDepth_ = 0;
    DocStyleKind pendingKind_ = DocStyleKind::Paragraph;
    int pendingNumber_ = 0;
    int pendingBase_ = -1;

    std::vector<Color> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
};

}  // namespace jov::richtext::rtf
