// The dispatcher of the RTF reader: takes tokens from the tokenizer, classifies control words by
// the table, and keeps an explicit stack of group states (never recursion). Text collects into a
// pending run that is placed into the document whenever the formatting may change.
#include "richtext/rtf/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "richtext/encoding/canonical_composition.h"
#include "richtext/rtf/bitmap_file.h"
#include "richtext/rtf/control_words.h"
#include "richtext/rtf/field_instruction.h"
#include "richtext/rtf/list_numbering.h"
#include "richtext/rtf/picture_header.h"
#include "richtext/rtf/rtf_tokenizer.h"

namespace jov::richtext {

namespace {

constexpr int kMaxTableDepth = kMaxNesting;  // \itap: a level-n cell holds a document n deep
constexpr size_t kMaxCellsPerRow = 256;  // more cells than Word allows; extra content joins the last
constexpr int kMaxFontSize = 3276;      // half-points: the largest \fs that RTF allows
// Every table cell takes a Document of its own, about 200 bytes with its empty paragraph, and a
// row some 100 more, however few bytes of RTF make them (\cell is five). A document holds at most
// one cell or row per this many bytes of input, and a few thousand more; past that, the text of
// its tables reads as paragraphs.
constexpr size_t kInputBytesPerCell = 72;
constexpr size_t kCellsBeyondInput = 8192;
// A document adds at most this many styles of each kind to the sheet; formatting it asks for past
// that is read as in UseClosest mode. A style takes a few hundred bytes however few bytes of RTF ask
// for it, so a document of ever new formats would otherwise need many times its size in memory.
constexpr int kMaxAddedStyles = 4096;

// 1440 twips are an inch, 96 pixels at 96 dpi: 15 twips to a pixel, rounded half away from zero.
int twipsToPx(int64_t twips) {
    int64_t px = twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
    return int(std::clamp<int64_t>(px, -100000, 100000));
}

enum class Dest : uint8_t {
    Body,        // document text, also field results, notes, \shppict, \nesttableprops
    Skip,        // ignored with everything inside
    FontTable,
    ColorTable,
    FieldInst,
    Picture,
    ListTable,
    List,
    ListLevel,
    LevelText,
    LevelNumbers,
    ListOverrideTable,
    ListOverride,
    LegacyList,    // \pn
    LegacyBefore,  // \pntxtb
    LegacyAfter,   // \pntxta
    Bookmark,
};

// Border side that \brdrs, \brdrw ... describe next.
enum class BorderTarget : uint8_t { None, ParaTop, ParaLeft, ParaBottom, ParaRight, ParaBox, Cell, Row };

struct CharFormat {
    int font = -1;  // font table number; -1: the default font (\deff)
    int sizeDouble = 24;
    uint8_t style = 0;
    uint8_t styleEx = 0;
    int color = 0;  // colour table index; 0 and unknown indexes are automatic
    int back = 0;   // colour table index; 0: none
    int vShift = 0;       // percent of the font height
    int charScale = 100;
    int charSpacingTwips = 0;
    bool hidden = false;
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

size_t hashCharFormat(const CharFormat& chr, bool inLink) {
    size_t h = size_t(chr.font) * 0x9E3779B1u;
    for (int v : {chr.sizeDouble, int(chr.style), int(chr.styleEx), chr.color, chr.back, chr.vShift, chr.charScale,
                  chr.charSpacingTwips, int(inLink)})
        h = (h ^ size_t(v)) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

// Text styles recently resolved from character formats: documents switch among a few formats
// over and over ({\b word} ...), and each switch would otherwise build and hash a style.
struct StyleMemo {
    CharFormat chr;
    bool inLink = false;
    int styleNo = -1;
};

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
    int legacyList = -1;   // \pn definition, index into legacyLists_
    bool pageBreakBefore = false;
};

struct GroupState {
    CharFormat chr;
    ParaFormat para;
    Dest dest = Dest::Body;
    int uc = 1;
    int story = 0;
    int link = -1;    // reader link index; -1 outside any hyperlink
    int field = -1;   // fields_ index of the innermost field
    int picture = -1; // pictures_ index while in \pict
    size_t destTextStart = 0;
    int textStyleCache = -1;
    uint32_t styleGeneration = 0;
    int paraStyleCache = -1;
    bool inNestTableProps = false;
};

struct FontEntry {
    std::u16string name;
    int charset = -1;
    int codePage = 0;
};

struct Sink {
    Document* doc = nullptr;
    bool paraOpen = false;
    size_t paraFirst = 0;
    int lastReaderLink = -1, lastDocLink = -1;
};

struct TableFrame {
    Document* owner = nullptr;
    int tableIndex = 0;
    bool rowOpen = false;
    size_t cell = 0;
    Sink cellSink;
    // Per column, the row of the cell that a cell merged up (\clvmrg) in the next row joins, or -1:
    // found in constant time, not by walking up a long run of merged rows.
    std::vector<int32_t> mergeTop;
};

struct Story {
    Sink base;
    std::vector<TableFrame> frames;
};

struct CellDef {
    int rightTwips = 0;
    int borderTwips = -1;  // -1: no border given
    int borderColor = 0;
    int background = 0;
    bool mergeUp = false;
};

struct RowDef {
    std::vector<CellDef> cells;
    CellDef pending;
    int leftTwips = 0;
    int heightTwips = 0;
    int borderTwips = -1;
};

struct PictureBuild {
    PictureFormat format = PictureFormat::Invalid;
    bool known = false;  // a format keyword the reader has a check for
    bool dib = false, ddb = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int ddbBits = 1, ddbWidthBytes = 0;
    std::vector<uint8_t> data;
    int pendingNibble = -1;
};

struct LevelDef {
    ListLevel level;
    std::u16string text;  // raw \leveltext
    bool hasFont = false;
};

struct ListDef {
    int64_t id = 0;
    std::vector<LevelDef> levels;
    int sheetNo = -1;  // resolved on first use
};

struct FieldRecord {
    std::u16string instruction;
};

struct LegacyList {
    ListLevel level;
    std::u16string before, after;
    bool bullet = false;
    int sheetNo = -1;
};

// Units of the symbol fonts' private-use area back to their Latin-1 codes (Word writes \u-3913
// for the Symbol bullet 0xB7), so a document's bullet compares equal to the sheet's.
void unmapSymbolArea(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= 0xF020 && c <= 0xF0FF) c = char16_t(c - 0xF000);
}

class RtfReader {
public:
    RtfReader(Document& document, StyleSheet& sheet, const ReadSettings& settings, const CodePageConverter& converter)
        : sheet_(sheet), settings_(settings), converter_(converter), textStylesBefore_(sheet.textCount()),
          paraStylesBefore_(sheet.paraCount()), listStylesBefore_(sheet.listCount()) {
        stories_.push_back(std::make_unique<Story>());
        stories_[0]->base.doc = &document;
        mainDoc_ = &document;
        stack_.emplace_back();
        stack_.reserve(64);
    }

    ReadResult read(std::string_view input);
    void readPlainText(std::string_view input);

private:
    GroupState& top() { return stack_.back(); }

    // Tokens.
    void onGroupOpen();
    enum class CloseResult : uint8_t { Continue, DocumentEnd, BadPicture };
    CloseResult onGroupClose();
    void onText(std::string_view bytes);
    void onHexByte(uint8_t byte);
    void onControlSymbol(char symbol);
    void onControlWord(const Token& token);
    bool endGroup();  // the destination of the top group is complete; false: stop

    // Text.
    void appendChar(char16_t c);
    void appendUnicode(int32_t code);
    void flushBytes();
    void placeRun();
    void joinLeadingMarks(Sink& sink);
    int codePageForBody();
    int ansiCodePage() const { return docAnsiCodePage_ ? docAnsiCodePage_ : converter_.ansiCodePage(); }
    const FontEntry* font(int number);

    // Styles.
    TextStyle wantedTextStyle(const CharFormat& chr);
    int textStyleFor(TextStyle wanted, bool inLink);
    int currentTextStyle();
    void forgetResolvedStyles();  // after the font or colour table changed
    int currentParaStyle();
    int listStyleFor(ListStyle style);
    Color colorAt(int index, Color fallback) const;

    // Structure.
    Sink& prepareSink();
    Sink& sinkAtDepth(Story& story, int depth);
    void ensureCell(TableFrame& frame, int depth);
    bool tablesOff() const { return settings_.ignoreTables || cellsLeft_ == 0; }
    void openTable(Story& story);
    void closeTable(Story& story);
    void finishRow(TableFrame& frame, int depth);
    bool openParagraph(Sink& sink);  // true when the next item starts the paragraph
    void makeRoomForItem(Document& doc);
    template <typename Entries>
    void growTowardsForecast(Entries& entries, size_t before) const;
    void endParagraph(Sink& sink);
    void appendTextItem(Sink& sink, std::u16string_view run, int styleNo);
    Item& appendOtherItem(Sink& sink, ItemKind kind, int styleNo, int32_t payload);
    void applyMarks(Document& doc);  // on the item just appended
    int docLink(Sink& sink);
    void endCell(int depth);
    void endRow(int depth);
    void finishStory(Story& story);
    void finish();

    // Destinations.
    void beginDestination(Dest dest);
    void skipGroup() { skipDepth_ = 1; skipOwnsState_ = true; }
    void commitFont();
    void commitColor();
    bool finishPicture(const PictureBuild& build);
    void finishListLevel();
    void addListMarker(Sink& sink);
    int resolveList(ListDef& list);
    void setListId(int64_t id);
    RowDef& rowDef() { return rowDefs_[size_t(std::clamp(top().inNestTableProps ? std::max(2, top().para.tableDepth) : 1, 1, kMaxTableDepth))]; }
    void applyBorderStyle(BorderStyle style);
    void applyBorderWidth(int twips);
    void beginNote();
    void insertSymbolField(const FieldInstruction& field);
    void insertSequenceField(const FieldInstruction& field);

    StyleSheet& sheet_;
    const ReadSettings& settings_;
    const CodePageConverter& converter_;
    const int textStylesBefore_, paraStylesBefore_, listStylesBefore_;  // the sheet's styles before reading
    Document* mainDoc_;

    size_t inputSize_ = 0;
    size_t inputRead_ = 0;  // where the token being handled ends
    size_t cellsLeft_ = kCellsBeyondInput;  // table cells and rows the document may still add
    size_t mainItemsBefore_ = 0;
    size_t mainMarkersBefore_ = 0;
    std::vector<GroupState> stack_;
    int skipDepth_ = 0;
    bool skipOwnsState_ = true;
    bool starPending_ = false;
    int ucSkip_ = 0;

    std::string pendingBytes_;
    std::u16string run_;
    std::u16string destText_;

    int defaultFont_ = 0;
    int docAnsiCodePage_ = 0;
    std::unordered_map<int, FontEntry> fonts_;
    int cachedFontNo_ = -2;
    const FontEntry* cachedFont_ = nullptr;
    int pendingFontNo_ = -1;
    FontEntry pendingFont_;
    std::array<StyleMemo, 64> styleMemo_{};
    uint32_t styleGeneration_ = 0;
    std::vector<Color> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    std::vector<std::unique_ptr<Story>> stories_;
    std::array<RowDef, kMaxTableDepth + 1> rowDefs_;
    BorderTarget borderTarget_ = BorderTarget::None;

    std::vector<std::u16string> links_;
    std::vector<FieldRecord> fields_;
    std::vector<std::pair<std::u16string, int>> sequences_;  // counters by upper-case name, in order met
    std::vector<PictureBuild> pictures_;
    int footnoteCount_ = 0;
    int noteBeingRead_ = -1;  // notes index of the last note begun, for \ftnalt
    Document* noteOwner_ = nullptr;

    std::vector<ListDef> lists_;
    std::unordered_map<int, int> overrides_;  // \ls number -> lists_ index
    std::unordered_map<int64_t, int> listById_;  // \listid -> lists_ index of the last list with that id
    int64_t overrideListId_ = 0;
    std::unordered_map<int64_t, std::array<int, kMaxListLevels>> counters_;
    std::vector<LegacyList> legacyLists_;

    bool pendingPageBreak_ = false;
    std::u16string pendingCheckpoint_;
    bool hasPendingCheckpoint_ = false;
};

// ---- Text -------------------------------------------------------------------------------------

const FontEntry* RtfReader::font(int number) {
    if (number < 0) number = defaultFont_;
    if (number != cachedFontNo_) {
        auto found = fonts_.find(number);
        cachedFont_ = found == fonts_.end() ? nullptr : &found->second;
        cachedFontNo_ = number;
    }
    return cachedFont_;
}

int RtfReader::codePageForBody() {
    const FontEntry* entry = font(top().chr.font);
    if (!entry) return ansiCodePage();
    if (entry->codePage > 0) return entry->codePage;
    if (entry->charset < 0) return ansiCodePage();
    return codePageForCharset(entry->charset, ansiCodePage());
}

void RtfReader::flushBytes() {
    if (pendingBytes_.empty()) return;
    if (top().dest == Dest::Body)
        decodeWithFallback(converter_, codePageForBody(), pendingBytes_, run_);
    else
        decodeWithFallback(converter_, sheet_.defCodePage, pendingBytes_, destText_);
    pendingBytes_.clear();
}

void RtfReader::appendChar(char16_t c) {
    flushBytes();
    if (top().dest == Dest::Body) {
        if (!(top().chr.hidden && settings_.skipHiddenText)) run_.push_back(c);
    } else {
        destText_.push_back(c);
    }
}

void RtfReader::appendUnicode(int32_t code) {
    if (code < 0) code += 65536;
    if (code < 0) code = u'?';
    if (code > 0xFFFF) {
        if (code > 0x10FFFF) {
            appendChar(u'?');
            return;
        }
        code -= 0x10000;
        appendChar(char16_t(0xD800 + (code >> 10)));
        appendChar(char16_t(0xDC00 + (code & 0x3FF)));
        return;
    }
    appendChar(char16_t(code));
}

bool isTextDestination(Dest dest) {
    switch (dest) {
    case Dest::Body: case Dest::FontTable: case Dest::FieldInst: case Dest::LevelText: case Dest::LevelNumbers:
    case Dest::LegacyBefore: case Dest::LegacyAfter: case Dest::Bookmark:
        return true;
    default:
        return false;
    }
}

void RtfReader::onText(std::string_view bytes) {
    if (ucSkip_ > 0) {
        size_t skipped = std::min(bytes.size(), size_t(ucSkip_));
        ucSkip_ -= int(skipped);
        bytes.remove_prefix(skipped);
        if (bytes.empty()) return;
    }
    GroupState& state = top();
    switch (state.dest) {
    case Dest::Body:
        if (state.chr.hidden && settings_.skipHiddenText) return;
        pendingBytes_.append(bytes);
        return;
    case Dest::FontTable:
        for (size_t semicolon; (semicolon = bytes.find(';')) != std::string_view::npos;) {
            pendingBytes_.append(bytes.substr(0, semicolon));
            commitFont();
            bytes.remove_prefix(semicolon + 1);
        }
        pendingBytes_.append(bytes);
        return;
    case Dest::ColorTable:
        for (char c : bytes)
            if (c == ';') commitColor();
        return;
    case Dest::Picture: {
        PictureBuild& picture = pictures_[size_t(state.picture)];
        for (char c : bytes) {
            int value;
            if (c >= '0' && c <= '9') value = c - '0';
            else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
            else continue;  // spaces and stray characters between the digits
            if (picture.pendingNibble < 0) {
                picture.pendingNibble = value;
            } else {
                picture.data.push_back(uint8_t(picture.pendingNibble << 4 | value));
                picture.pendingNibble = -1;
            }
        }
        return;
    }
    default:
        if (isTextDestination(state.dest)) pendingBytes_.append(bytes);
        return;
    }
}

void RtfReader::onHexByte(uint8_t byte) {
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    char c = char(byte);
    if (top().dest == Dest::ColorTable || top().dest == Dest::Picture) return;
    onText(std::string_view(&c, 1));
}

// Text goes into the document composed (code page 1258 decodes to letters and separate tone marks;
// Unicode escapes may carry them apart too): the view draws precomposed letters right.
void RtfReader::placeRun() {
    flushBytes();
    if (run_.empty()) return;
    Sink& sink = prepareSink();
    composeCanonical(run_);
    joinLeadingMarks(sink);
    if (!run_.empty()) appendTextItem(sink, run_, currentTextStyle());
    run_.clear();
}

// Marks that a formatting change parted from their letter join the letter's item, compose with it
// and take its format: the view cannot draw one letter in two formats, and a mark drawn alone
// misses its letter. A mark that opens a paragraph has no letter and stays.
void RtfReader::joinLeadingMarks(Sink& sink) {
    const size_t marks = leadingMarksLength(run_);
    Document& doc = *sink.doc;
    if (!marks || !sink.paraOpen || doc.items.size() <= sink.paraFirst) return;
    const Item& last = doc.items.back();
    if (last.kind != ItemKind::Text || last.textStart + last.textLength != doc.text.size()) return;
    // A letter composes with at most 30 marks after it: its sequence lies in the last 64 units.
    const size_t tailStart = std::max(size_t(last.textStart), doc.text.size() - std::min(doc.text.size(), size_t(64)));
    std::u16string tail = doc.text.substr(tailStart);
    tail.append(run_, 0, marks);
    composeCanonical(tail, doc.text.size() - tailStart);
    doc.text.resize(tailStart);
    doc.extendLastText(tail);
    run_.erase(0, marks);
}

// ---- Styles -----------------------------------------------------------------------------------

Color RtfReader::colorAt(int index, Color fallback) const {
    if (index <= 0 || size_t(index) >= colors_.size() || colors_[size_t(index)].isNone()) {
        // Index 0 is usually the automatic colour, but a table may give it a value.
        if (index == 0 && !colors_.empty() && !colors_[0].isNone()) return colors_[0];
        return fallback;
    }
    return colors_[size_t(index)];
}

TextStyle RtfReader::wantedTextStyle(const CharFormat& chr) {
    TextStyle style;
    const FontEntry* entry = font(chr.font);
    if (entry && !entry->name.empty())
        style.fontName = entry->name;
    else if (sheet_.textCount() > 0)
        style.fontName = sheet_.text(0).fontName;
    style.sizeDouble = chr.sizeDouble;
    style.style = chr.style;
    style.styleEx = chr.styleEx;
    style.color = colorAt(chr.color, Color::fromSystem(SystemColor::WindowText));
    style.backColor = colorAt(chr.back, Color::none());
    if (chr.back == 0) style.backColor = Color::none();
    style.charset = settings_.useCharsetForUnicode || !entry || entry->charset < 0 ? kDefaultCharset : entry->charset;
    style.charScale = chr.charScale;
    style.charSpacing = twipsToPx(chr.charSpacingTwips);
    style.vShift = chr.vShift;
    return style;
}

int RtfReader::textStyleFor(TextStyle wanted, bool inLink) {
    const int count = sheet_.textCount();
    int fallback = std::clamp(settings_.textStyleNo, 0, std::max(0, count - 1));
    if (settings_.textStyleMode == StyleReadMode::UseSpecified && count > 0) return fallback;
    int found = inLink ? sheet_.findText(wanted, true, true)
                       : sheet_.findText(wanted, false, settings_.useHypertextStyles);
    if (found >= 0) return found;
    const bool full = count - textStylesBefore_ >= kMaxAddedStyles;
    if ((settings_.textStyleMode == StyleReadMode::UseClosest || full) && count > 0) return fallback;
    // A new style; a new link style has no hover colours of its own and shows the hand.
    wanted.jump = inLink;
    return sheet_.appendText(std::move(wanted));
}

int RtfReader::currentTextStyle() {
    GroupState& state = top();
    if (state.textStyleCache >= 0 && state.styleGeneration == styleGeneration_) return state.textStyleCache;
    const bool inLink = state.link >= 0;
    StyleMemo& memo = styleMemo_[hashCharFormat(state.chr, inLink) % styleMemo_.size()];
    if (memo.styleNo < 0 || memo.inLink != inLink || !(memo.chr == state.chr)) {
        memo.chr = state.chr;
        memo.inLink = inLink;
        memo.styleNo = textStyleFor(wantedTextStyle(state.chr), inLink);
    }
    state.textStyleCache = memo.styleNo;
    state.styleGeneration = styleGeneration_;
    return memo.styleNo;
}

void RtfReader::forgetResolvedStyles() {
    for (StyleMemo& memo : styleMemo_) memo.styleNo = -1;
    ++styleGeneration_;  // the groups' cached numbers are stale too
}

int RtfReader::currentParaStyle() {
    GroupState& state = top();
    if (state.paraStyleCache >= 0) return state.paraStyleCache;
    const ParaFormat& para = state.para;
    ParaStyle wanted;
    wanted.alignment = para.alignment;
    wanted.firstIndent = twipsToPx(para.firstIndent);
    wanted.leftIndent = twipsToPx(para.leftIndent);
    wanted.rightIndent = twipsToPx(para.rightIndent);
    wanted.spaceBefore = twipsToPx(para.spaceBefore);
    wanted.spaceAfter = twipsToPx(para.spaceAfter);
    if (para.lineSpacing > 0 && para.lineMultiple) {
        wanted.lineSpacing = int(int64_t(para.lineSpacing) * 100 / 240);
    } else if (para.lineSpacing > 0) {
        wanted.lineSpacingType = LineSpacingType::AtLeast;
        wanted.lineSpacing = twipsToPx(para.lineSpacing);
    } else if (para.lineSpacing < 0) {
        wanted.lineSpacingType = LineSpacingType::Exactly;
        wanted.lineSpacing = twipsToPx(-int64_t(para.lineSpacing));
    }
    if (para.border.sides && para.border.style != BorderStyle::None) {
        ParaBorder& border = wanted.border;
        border.style = para.border.style;
        border.width = std::max(1, twipsToPx(para.border.widthTwips));
        border.color = colorAt(para.border.color, Color::fromSystem(SystemColor::WindowText));
        int space = twipsToPx(para.border.spaceTwips);
        border.offsets = {space, space, space, space};
        border.visibleSides = {bool(para.border.sides & 1), bool(para.border.sides & 2), bool(para.border.sides & 4),
                               bool(para.border.sides & 8)};
    }
    wanted.background.color = para.background ? colorAt(para.background, Color::none()) : Color::none();
    for (TabStop tab : para.tabs) {
        tab.position = twipsToPx(tab.position);
        wanted.tabs.push_back(std::move(tab));
    }
    wanted.options = para.options;

    const int count = sheet_.paraCount();
    int fallback = std::clamp(settings_.paraStyleNo, 0, std::max(0, count - 1));
    int found = settings_.paraStyleMode == StyleReadMode::UseSpecified && count > 0 ? fallback : sheet_.findPara(wanted);
    const bool full = count - paraStylesBefore_ >= kMaxAddedStyles;
    if (found < 0)
        found = (settings_.paraStyleMode == StyleReadMode::UseClosest || full) && count > 0
                    ? fallback
                    : sheet_.appendPara(std::move(wanted));
    state.paraStyleCache = found;
    return found;
}

// ---- Structure --------------------------------------------------------------------------------

void RtfReader::applyMarks(Document& doc) {
    Item& item = doc.items.back();
    if (hasPendingCheckpoint_) {
        doc.setCheckpoint(doc.items.size() - 1, int(doc.checkpoints.size()));
        doc.checkpoints.push_back(std::move(pendingCheckpoint_));
        pendingCheckpoint_.clear();
        hasPendingCheckpoint_ = false;
    }
    if (pendingPageBreak_ && &doc == mainDoc_) {
        item.flags |= kPageBreakBefore;
        pendingPageBreak_ = false;
    }
}

int RtfReader::docLink(Sink& sink) {
    int link = top().link;
    if (link < 0) return -1;
    if (link != sink.lastReaderLink) {
        sink.lastReaderLink = link;
        sink.lastDocLink = int(sink.doc->linkTargets.size());
        sink.doc->linkTargets.push_back(links_[size_t(link)]);
    }
    return sink.lastDocLink;
}

bool RtfReader::openParagraph(Sink& sink) {
    if (!sink.paraOpen) {
        sink.paraOpen = true;
        sink.paraFirst = sink.doc->items.size();
        if (top().para.pageBreakBefore && sink.doc == mainDoc_) pendingPageBreak_ = true;
        if (settings_.paraStyleMode == StyleReadMode::AddIfNeeded) addListMarker(sink);
    }
    return sink.doc->items.size() == sink.paraFirst;
}

// The main document's items, and its list markers, grow to the count that the part read so far
// foretells for the whole input, rather than doubling: doubling copies them again at every step, each
// copy going to pages never touched before, and its last step holds the old and the new array at
// once, up to twice the memory they need. A step grows at least by half (linear time when the
// forecast falls short) and at most 64-fold (a dense beginning cannot reserve much more than the
// document needs).
template <typename Entries>
void RtfReader::growTowardsForecast(Entries& entries, size_t before) const {
    if (entries.size() < entries.capacity()) return;
    const size_t size = entries.size(), added = size - std::min(size, before);
    const double forecast = double(added) * double(inputSize_) / double(std::max<size_t>(inputRead_, 1)) * 1.1;
    const size_t wanted = before + size_t(std::min(forecast, double(inputSize_)));  // never more entries than bytes
    entries.reserve(std::clamp(wanted, size + size / 2 + 16, size * 64 + 16));
}

void RtfReader::makeRoomForItem(Document& doc) {
    if (&doc == mainDoc_) growTowardsForecast(doc.items, mainItemsBefore_);
}

void RtfReader::appendTextItem(Sink& sink, std::u16string_view run, int styleNo) {
    bool newParagraph = openParagraph(sink);
    int link = docLink(sink);
    Document& doc = *sink.doc;
    makeRoomForItem(doc);
    bool marks = hasPendingCheckpoint_ || (pendingPageBreak_ && &doc == mainDoc_);
    if (!marks) {
        doc.appendText(run, styleNo, 0, newParagraph, link);
        return;
    }
    doc.appendItem(ItemKind::Text, styleNo, 0, newParagraph).linkNo = link;
    applyMarks(doc);  // on the first item, when the run takes several
    doc.extendLastText(run);
}

Item& RtfReader::appendOtherItem(Sink& sink, ItemKind kind, int styleNo, int32_t payload) {
    bool newParagraph = openParagraph(sink);
    makeRoomForItem(*sink.doc);
    sink.doc->appendItem(kind, styleNo, 0, newParagraph, payload);
    applyMarks(*sink.doc);
    return sink.doc->items.back();
}

void RtfReader::endParagraph(Sink& sink) {
    if (!sink.paraOpen || sink.doc->items.size() == sink.paraFirst) {
        openParagraph(sink);
        if (sink.doc->items.size() == sink.paraFirst) appendTextItem(sink, {}, currentTextStyle());
    }
    int paraNo = currentParaStyle();
    std::vector<Item>& items = sink.doc->items;
    for (size_t i = sink.paraFirst; i < items.size(); ++i) items[i].paraNo = paraNo;
    sink.paraOpen = false;
}

void RtfReader::ensureCell(TableFrame& frame, int depth) {
    Table& table = frame.owner->tables[size_t(frame.tableIndex)];
    if (!frame.rowOpen) {
        // Rows usually have as many cells as their definition (or the row before) describes;
        // room for exactly those saves the spare capacity of a doubling vector in every row.
        table.rows.emplace_back().cells.reserve(rowDefs_[size_t(depth)].cells.size());
        if (cellsLeft_ > 0) --cellsLeft_;
        frame.rowOpen = true;
        frame.cell = 0;
    }
    TableRow& row = table.rows.back();
    while (row.cells.size() <= frame.cell) {
        if (cellsLeft_ > 0) --cellsLeft_;
        TableCell cell;
        cell.content = std::make_unique<Document>();
        cell.borderWidth = 0;
        row.cells.push_back(std::move(cell));
    }
    Document* doc = row.cells[frame.cell].content.get();
    if (frame.cellSink.doc != doc) frame.cellSink = Sink{doc};
}

void RtfReader::openTable(Story& story) {
    if (!story.frames.empty()) ensureCell(story.frames.back(), int(story.frames.size()));
    Sink& parent = story.frames.empty() ? story.base : story.frames.back().cellSink;
    if (parent.paraOpen && parent.doc->items.size() > parent.paraFirst) endParagraph(parent);
    parent.paraOpen = false;
    Document& doc = *parent.doc;
    doc.tables.emplace_back();
    makeRoomForItem(doc);
    doc.appendItem(ItemKind::Table, -1, 0, true, int32_t(doc.tables.size() - 1));
    applyMarks(doc);
    TableFrame frame;
    frame.owner = &doc;
    frame.tableIndex = int(doc.tables.size() - 1);
    story.frames.push_back(std::move(frame));
}

void RtfReader::finishRow(TableFrame& frame, int depth) {
    if (!frame.rowOpen) return;
    Table& table = frame.owner->tables[size_t(frame.tableIndex)];
    TableRow& row = table.rows.back();
    const RowDef& def = rowDefs_[size_t(depth)];
    row.leftPx = twipsToPx(def.leftTwips);
    row.heightPx = twipsToPx(std::abs(int64_t(def.heightTwips)));
    if (def.borderTwips >= 0) table.borderWidth = std::max(1, twipsToPx(def.borderTwips));
    int left = def.leftTwips;
    for (size_t i = 0; i < row.cells.size() && i < def.cells.size(); ++i) {
        const CellDef& cellDef = def.cells[i];
        TableCell& cell = row.cells[i];
        cell.widthPx = std::max(0, twipsToPx(int64_t(cellDef.rightTwips) - left));
        left = cellDef.rightTwips;
        if (cellDef.borderTwips >= 0) {
            cell.borderWidth = std::max(1, twipsToPx(cellDef.borderTwips));
            cell.borderColor = colorAt(cellDef.borderColor, Color::fromSystem(SystemColor::WindowText));
        }
        if (cellDef.background) cell.background = colorAt(cellDef.background, Color::none());
        if (cellDef.mergeUp && table.rows.size() > 1) {
            cell.rowSpan = 0;
            const int32_t top = i < frame.mergeTop.size() ? frame.mergeTop[i] : -1;
            if (top >= 0) ++table.rows[size_t(top)].cells[i].rowSpan;
        }
    }
    // A cell that is not merged heads the merges below it; a row without the column ends them.
    const int32_t rowNo = int32_t(table.rows.size() - 1);
    frame.mergeTop.resize(std::max(frame.mergeTop.size(), row.cells.size()), -1);
    for (size_t i = 0; i < frame.mergeTop.size(); ++i)
        if (i >= row.cells.size() || row.cells[i].rowSpan > 0) frame.mergeTop[i] = i < row.cells.size() ? rowNo : -1;
    frame.rowOpen = false;
    frame.cellSink = Sink{};
}

void RtfReader::closeTable(Story& story) {
    TableFrame& frame = story.frames.back();
    if (frame.cellSink.doc && frame.cellSink.paraOpen) endParagraph(frame.cellSink);
    finishRow(frame, int(story.frames.size()));
    story.frames.pop_back();
}

Sink& RtfReader::sinkAtDepth(Story& story, int depth) {
    depth = std::clamp(depth, 0, kMaxTableDepth);
    while (int(story.frames.size()) > depth) closeTable(story);
    while (int(story.frames.size()) < depth) openTable(story);
    if (story.frames.empty()) return story.base;
    TableFrame& frame = story.frames.back();
    ensureCell(frame, depth);
    return frame.cellSink;
}

Sink& RtfReader::prepareSink() {
    Story& story = *stories_[size_t(top().story)];
    return sinkAtDepth(story, tablesOff() ? 0 : top().para.tableDepth);
}

void RtfReader::endCell(int depth) {
    placeRun();
    if (settings_.ignoreTables) {
        endParagraph(prepareSink());
        return;
    }
    if (tablesOff()) {  // past the cells a document may hold: a cell with text ends a paragraph
        Sink& sink = prepareSink();
        if (sink.paraOpen && sink.doc->items.size() > sink.paraFirst) endParagraph(sink);
        return;
    }
    Story& story = *stories_[size_t(top().story)];
    depth = std::clamp(depth, 1, kMaxTableDepth);
    // A \cell ending a paragraph that was not marked as in a table makes that paragraph the cell's
    // text, as word processors read it; the paragraph's text runs move into the cell.
    std::u16string adopted;
    std::vector<Item> adoptedItems;
    if (int(story.frames.size()) < depth) {
        Sink& outer = story.frames.empty() ? story.base : story.frames.back().cellSink;
        if (outer.doc && outer.paraOpen && outer.doc->items.size() > outer.paraFirst) {
            Document& doc = *outer.doc;
            auto first = doc.items.begin() + std::ptrdiff_t(outer.paraFirst);
            bool movable = true;
            for (size_t i = outer.paraFirst; i < doc.items.size() && movable; ++i) {
                const Item& item = doc.items[i];
                movable = item.kind == ItemKind::Text && doc.checkpointOn(i) < 0 && item.linkNo < 0;
            }
            if (movable) {
                adopted = doc.text.substr(first->textStart);
                adoptedItems.assign(first, doc.items.end());
                doc.text.resize(first->textStart);
                doc.items.erase(first, doc.items.end());
                outer.paraOpen = false;
            }
        }
    }
    Sink& sink = sinkAtDepth(story, depth);
    for (const Item& item : adoptedItems) {
        size_t start = item.textStart - adoptedItems.front().textStart;
        appendTextItem(sink, std::u16string_view(adopted).substr(start, item.textLength), item.styleNo);
    }
    endParagraph(sink);
    TableFrame& frame = story.frames.back();
    if (frame.cell + 1 < kMaxCellsPerRow) ++frame.cell;
    frame.cellSink = Sink{};
}

void RtfReader::endRow(int depth) {
    placeRun();
    if (tablesOff()) return;
    Story& story = *stories_[size_t(top().story)];
    depth = std::clamp(depth, 1, kMaxTableDepth);
    if (int(story.frames.size()) < depth) return;  // a row end with no row: nothing to end
    while (int(story.frames.size()) > depth) closeTable(story);
    finishRow(story.frames.back(), depth);
}

void RtfReader::finishStory(Story& story) {
    while (!story.frames.empty()) closeTable(story);
    if (story.base.paraOpen && story.base.doc->items.size() > story.base.paraFirst) endParagraph(story.base);
    story.base.paraOpen = false;
}

void RtfReader::finish() {
    // The last run is kept even when reading stopped on a fault.
    if (top().dest == Dest::Body) placeRun();
    for (size_t i = stories_.size(); i-- > 0;) finishStory(*stories_[i]);
    if (hasPendingCheckpoint_) {
        mainDoc_->trailingCheckpoint = int(mainDoc_->checkpoints.size());
        mainDoc_->checkpoints.push_back(std::move(pendingCheckpoint_));
        hasPendingCheckpoint_ = false;
    }
}

// ---- Lists ------------------------------------------------------------------------------------

int RtfReader::resolveList(ListDef& list) {
    if (list.sheetNo >= 0) return list.sheetNo;
    ListStyle style;
    style.lstId = list.id;
    for (const LevelDef& level : list.levels) style.levels.push_back(level.level);
    if (style.levels.empty()) style.levels.emplace_back();
    list.sheetNo = listStyleFor(std::move(style));
    return list.sheetNo;
}

void RtfReader::setListId(int64_t id) {
    ListDef& list = lists_.back();
    const int index = int(lists_.size() - 1);
    auto old = listById_.find(list.id);
    if (old != listById_.end() && old->second == index) listById_.erase(old);
    list.id = id;
    listById_[id] = index;
}

int RtfReader::listStyleFor(ListStyle style) {
    const int found = sheet_.findList(style);
    if (found >= 0) return found;
    // Past the cap, the list added last numbers the paragraph.
    if (sheet_.listCount() - listStylesBefore_ >= kMaxAddedStyles) return sheet_.listCount() - 1;
    return sheet_.appendList(std::move(style));
}

void RtfReader::addListMarker(Sink& sink) {
    const ParaFormat& para = top().para;
    int listNo = -1, level = 0;
    int64_t counterKey = 0;
    if (para.listOverride > 0) {
        auto found = overrides_.find(para.listOverride);
        if (found == overrides_.end()) return;
        listNo = resolveList(lists_[size_t(found->second)]);
        level = std::clamp(para.listLevel, 0, kMaxListLevels - 1);
        counterKey = para.listOverride;
    } else if (para.legacyList >= 0) {
        LegacyList& legacy = legacyLists_[size_t(para.legacyList)];
        if (legacy.sheetNo < 0) {
            ListStyle style;
            style.levels.push_back(legacy.level);
            legacy.sheetNo = listStyleFor(std::move(style));
        }
        listNo = legacy.sheetNo;
        counterKey = -1 - int64_t(listNo);
    } else {
        return;
    }
    const ListStyle& list = sheet_.list(listNo);
    level = std::min(level, int(list.levels.size()) - 1);
    if (level < 0) return;
    auto [entry, inserted] = counters_.try_emplace(counterKey);
    std::array<int, kMaxListLevels>& counters = entry->second;
    if (inserted) counters.fill(0);
    const ListLevel& levelStyle = list.levels[size_t(level)];
    counters[size_t(level)] = counters[size_t(level)] == 0 ? levelStyle.startFrom : counters[size_t(level)] + 1;
    for (size_t deeper = size_t(level) + 1; deeper < counters.size(); ++deeper) counters[deeper] = 0;
    for (size_t upper = 0; upper < size_t(level); ++upper)
        if (counters[upper] == 0 && upper < list.levels.size()) counters[upper] = list.levels[upper].startFrom;

    Document& doc = *sink.doc;
    makeRoomForItem(doc);
    if (&doc == mainDoc_) growTowardsForecast(doc.markers, mainMarkersBefore_);
    doc.appendMarker({listNo, level, counters[size_t(level)]}, markerText(list, level, counters), currentTextStyle(),
                     0, true);
    applyMarks(doc);
}

void RtfReader::finishListLevel() {
    // Called with the \listlevel group on top: its character and paragraph words described the level.
    GroupState& state = top();
    if (lists_.empty()) return;
    ListDef& list = lists_.back();
    if (list.levels.empty() || list.levels.size() > size_t(kMaxListLevels)) return;
    LevelDef& def = list.levels.back();
    ListLevel& level = def.level;
    level.leftIndent = twipsToPx(state.para.leftIndent);
    level.firstIndent = 0;
    level.markerIndent = std::max(0, twipsToPx(int64_t(state.para.leftIndent) + state.para.firstIndent));
    if (state.chr.font >= 0) {
        const FontEntry* entry = font(state.chr.font);
        if (entry) {
            level.fontName = entry->name;
            // A symbol font keeps its character set: its marker is a glyph code, not a letter.
            level.fontCharset = entry->charset == kSymbolCharset                             ? kSymbolCharset
                                : settings_.useCharsetForUnicode || entry->charset < 0 ? kDefaultCharset
                                                                                        : entry->charset;
        }
    } else if (level.type != ListType::Bullet) {
        level.fontName = wantedTextStyle(state.chr).fontName;
        level.fontCharset = kDefaultCharset;
    }
    if (state.chr.sizeDouble != 24) level.fontSizeDouble = state.chr.sizeDouble;
    // \leveltext: a length, then the text with level placeholders 0..8.
    std::u16string format;
    if (!def.text.empty()) {
        size_t length = std::min<size_t>(def.text[0], def.text.size() - 1);
        for (size_t i = 1; i <= length; ++i) {
            char16_t c = def.text[i];
            if (c < kMaxListLevels) {
                format.push_back(u'%');
                format.push_back(char16_t(u'0' + c));
            } else {
                format.push_back(c);
            }
        }
    }
    unmapSymbolArea(format);
    level.formatString = format;
}

// ---- Destinations -----------------------------------------------------------------------------

void RtfReader::beginDestination(Dest dest) {
    GroupState& state = top();
    state.dest = dest;
    state.destTextStart = destText_.size();
}

void RtfReader::commitFont() {
    flushBytes();
    GroupState& state = top();
    if (pendingFontNo_ >= 0) {
        std::u16string name = destText_.substr(std::min(state.destTextStart, destText_.size()));
        while (!name.empty() && name.back() == u' ') name.pop_back();
        while (!name.empty() && name.front() == u' ') name.erase(0, 1);
        pendingFont_.name = std::move(name);
        fonts_[pendingFontNo_] = std::move(pendingFont_);
        cachedFontNo_ = -2;
        forgetResolvedStyles();
    }
    destText_.resize(std::min(state.destTextStart, destText_.size()));
    pendingFont_ = FontEntry{};
    pendingFontNo_ = -1;
}

void RtfReader::commitColor() {
    colors_.push_back(colorGiven_ ? Color::fromRgb(uint32_t(red_ & 0xFF) << 16 | uint32_t(green_ & 0xFF) << 8 |
                                                   uint32_t(blue_ & 0xFF))
                                  : Color::none());
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
    forgetResolvedStyles();
}

// The data of a picture as the view shows it, or nothing when it does not decode.
std::optional<std::vector<uint8_t>> pictureFile(const PictureBuild& build) {
    std::span<const uint8_t> data(build.data);
    if (build.dib) return bmpFromDib(data);
    if (build.ddb) return bmpFromDdb(data, build.picw, build.pich, build.ddbBits, build.ddbWidthBytes);
    return build.data;
}

bool RtfReader::finishPicture(const PictureBuild& build) {
    if (settings_.ignorePictures) return true;
    Picture picture;
    picture.format = build.format;
    std::optional<PictureHeader> header;
    if (build.known) {
        if (auto file = pictureFile(build)) {
            picture.data = std::move(*file);
            header = checkPictureHeader(picture.format, picture.data);
        }
    }
    if (!header || pictureTooLarge(*header)) {
        // An unknown format, data that does not decode, or a picture too large to decode: the
        // sheet's stand-in, and reading goes on, so one such picture does not lose the rest.
        picture.format = PictureFormat::Bmp;
        picture.data = encodeBmp(sheet_.invalidPicture);
        picture.widthPx = sheet_.invalidPicture.width;
        picture.heightPx = sheet_.invalidPicture.height;
    } else {
        // The size the document gives (metafiles: \picw in hundredths of a millimetre), else the data's.
        const bool metafile = picture.format == PictureFormat::Wmf || picture.format == PictureFormat::Emf;
        auto side = [&](int goal, int pic, int fromData) {
            return goal > 0  ? twipsToPx(goal)
                   : pic > 0 ? (metafile ? int(int64_t(pic) * 96 / 2540) : pic)
                             : fromData;
        };
        const int width = side(build.goalw, build.picw, header->width);
        const int height = side(build.goalh, build.pich, header->height);
        picture.widthPx = int(std::clamp<int64_t>(int64_t(width) * std::clamp(build.scalex, 1, 10000) / 100, 0, 32767));
        picture.heightPx =
            int(std::clamp<int64_t>(int64_t(height) * std::clamp(build.scaley, 1, 10000) / 100, 0, 32767));
    }
    Sink& sink = prepareSink();
    Document& doc = *sink.doc;
    doc.pictures.push_back(std::move(picture));
    appendOtherItem(sink, ItemKind::Picture, -1, int32_t(doc.pictures.size() - 1)).linkNo = docLink(sink);
    return true;
}

void RtfReader::beginNote() {
    placeRun();
    Sink& sink = prepareSink();
    Document& doc = *sink.doc;
    Note note;
    note.content = std::make_unique<Document>();
    Document* noteDoc = note.content.get();
    doc.notes.push_back(std::move(note));
    std::string number = std::to_string(++footnoteCount_);
    Item& item = appendOtherItem(sink, ItemKind::NoteReference, currentTextStyle(), int32_t(doc.notes.size() - 1));
    item.textLength = uint16_t(number.size());
    doc.text.append(number.begin(), number.end());
    noteBeingRead_ = int(doc.notes.size() - 1);
    noteOwner_ = &doc;
    stories_.push_back(std::make_unique<Story>());
    stories_.back()->base.doc = noteDoc;
    GroupState& state = top();
    state.story = int(stories_.size() - 1);
    state.para = ParaFormat{};
    state.paraStyleCache = -1;
    state.link = -1;
}

void RtfReader::insertSymbolField(const FieldInstruction& field) {
    TextStyle wanted = wantedTextStyle(top().chr);
    if (!field.fontName.empty()) {
        wanted.fontName = field.fontName;
        auto is = [&](std::u16string_view name) {
            return field.fontName.size() == name.size() &&
                   std::equal(name.begin(), name.end(), field.fontName.begin(), [](char16_t a, char16_t b) {
                       return (a | 0x20) == (b | 0x20);
                   });
        };
        if (is(u"Symbol") || is(u"Wingdings")) wanted.charset = kSymbolCharset;
    }
    Sink& sink = prepareSink();
    char16_t c = field.character;
    appendTextItem(sink, std::u16string_view(&c, 1), textStyleFor(std::move(wanted), top().link >= 0));
}

void RtfReader::insertSequenceField(const FieldInstruction& field) {
    std::u16string name = field.sequence;
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    auto counter = std::find_if(sequences_.begin(), sequences_.end(), [&](const auto& s) { return s.first == name; });
    if (counter == sequences_.end()) {
        if (sequences_.size() >= 1024) return;  // bounds the work on junk
        counter = sequences_.insert(sequences_.end(), {std::move(name), 0});
    }
    int& value = counter->second;
    switch (field.step) {
    case FieldInstruction::Step::Next: value = std::min(value + 1, 1 << 30); break;
    case FieldInstruction::Step::Current: break;
    case FieldInstruction::Step::Reset: value = field.resetTo; break;
    }
    if (field.hidden) return;
    const std::u16string text = formatCounter(field.numbering, value);
    Sink& sink = prepareSink();
    appendTextItem(sink, text, textStyleFor(wantedTextStyle(top().chr), top().link >= 0));
}

void RtfReader::applyBorderStyle(BorderStyle style) {
    ParaBorderFormat& border = top().para.border;
    switch (borderTarget_) {
    case BorderTarget::ParaTop: case BorderTarget::ParaLeft: case BorderTarget::ParaBottom:
    case BorderTarget::ParaRight: case BorderTarget::ParaBox:
        border.style = style;
        if (style == BorderStyle::None) border.sides = 0;
        top().paraStyleCache = -1;
        break;
    case BorderTarget::Cell:
        if (style == BorderStyle::None) rowDef().pending.borderTwips = -1;
        else if (rowDef().pending.borderTwips < 0) rowDef().pending.borderTwips = 15;
        break;
    case BorderTarget::Row:
        if (style != BorderStyle::None && rowDef().borderTwips < 0) rowDef().borderTwips = 15;
        break;
    case BorderTarget::None: break;
    }
}

void RtfReader::applyBorderWidth(int twips) {
    twips = std::clamp(twips, 0, 1440);
    switch (borderTarget_) {
    case BorderTarget::Cell: rowDef().pending.borderTwips = twips; break;
    case BorderTarget::Row: rowDef().borderTwips = twips; break;
    case BorderTarget::None: break;
    default:
        top().para.border.widthTwips = twips;
        top().paraStyleCache = -1;
    }
}

// ---- Dispatch ---------------------------------------------------------------------------------

void RtfReader::onGroupOpen() {
    ucSkip_ = 0;
    placeRun();
    starPending_ = false;
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return;
    }
    if (stack_.size() > size_t(kMaxGroupDepth)) {
        skipDepth_ = 1;
        skipOwnsState_ = false;
        return;
    }
    stack_.push_back(stack_.back());
}

RtfReader::CloseResult RtfReader::onGroupClose() {
    ucSkip_ = 0;
    starPending_ = false;
    if (skipDepth_ > 0) {
        if (--skipDepth_ > 0) return CloseResult::Continue;
        if (!skipOwnsState_) {
            skipOwnsState_ = true;
            return CloseResult::Continue;
        }
    } else {
        if (top().dest == Dest::Body) placeRun();
        else flushBytes();
        if (!endGroup()) return CloseResult::BadPicture;
    }
    stack_.pop_back();
    return stack_.size() > 1 ? CloseResult::Continue : CloseResult::DocumentEnd;
}

bool RtfReader::endGroup() {
    GroupState& state = top();
    const GroupState& parent = stack_[stack_.size() - 2];
    std::u16string text;
    if (state.destTextStart < destText_.size() && state.dest != parent.dest) {
        text = destText_.substr(state.destTextStart);
        destText_.resize(state.destTextStart);
    }
    switch (state.dest) {
    case Dest::FontTable:
        if (pendingFontNo_ >= 0 && parent.dest == Dest::FontTable) commitFont();
        break;
    case Dest::FieldInst:
        if (parent.dest != Dest::FieldInst && state.field >= 0) fields_[size_t(state.field)].instruction = text;
        break;
    case Dest::Picture:
        if (parent.dest != Dest::Picture && state.picture >= 0) {
            bool ok = finishPicture(pictures_[size_t(state.picture)]);
            pictures_.pop_back();
            if (!ok) return false;
        }
        break;
    case Dest::ListLevel:
        if (parent.dest == Dest::List) finishListLevel();
        break;
    case Dest::LevelText:
        if (parent.dest != Dest::LevelText && !lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().text = text;
        break;
    case Dest::ListOverride:
        if (parent.dest != Dest::ListOverride) {
            // The override's \ls number was recorded in its list-level field of the state.
            int ls = state.para.listOverride;
            auto list = listById_.find(overrideListId_);
            if (list != listById_.end() && ls > 0) overrides_[ls] = list->second;
            overrideListId_ = 0;
        }
        break;
    case Dest::LegacyBefore:
    case Dest::LegacyAfter:
        if (parent.dest == Dest::LegacyList && !legacyLists_.empty()) {
            unmapSymbolArea(text);
            (state.dest == Dest::LegacyBefore ? legacyLists_.back().before : legacyLists_.back().after) = text;
        }
        break;
    case Dest::LegacyList:
        if (parent.dest != Dest::LegacyList && !legacyLists_.empty()) {
            LegacyList& legacy = legacyLists_.back();
            legacy.level.formatString = legacy.before + (legacy.bullet ? u"" : u"%0") + legacy.after;
            if (legacy.bullet && legacy.level.formatString.empty()) legacy.level.formatString = u"\u00B7";
            if (state.chr.font >= 0) {
                const FontEntry* entry = font(state.chr.font);
                if (entry) legacy.level.fontName = entry->name;
                legacy.level.fontCharset = entry && entry->charset == kSymbolCharset ? kSymbolCharset : kDefaultCharset;
            } else if (!legacy.bullet) {
                legacy.level.fontName = wantedTextStyle(state.chr).fontName;
                legacy.level.fontCharset = kDefaultCharset;
            }
            // The definition belongs to the paragraph that holds the \pn group.
            GroupState& owner = stack_[stack_.size() - 2];
            owner.para.legacyList = int(legacyLists_.size() - 1);
        }
        break;
    case Dest::Bookmark:
        if (parent.dest != Dest::Bookmark && !settings_.ignoreBookmarks && !hasPendingCheckpoint_) {
            pendingCheckpoint_ = text;
            hasPendingCheckpoint_ = true;
        }
        break;
    default: break;
    }
    if (state.story != parent.story) {
        finishStory(*stories_[size_t(state.story)]);
        stories_.pop_back();
    }
    return true;
}

void RtfReader::onControlSymbol(char symbol) {
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    switch (symbol) {
    case '*': starPending_ = true; return;
    case '\\': case '{': case '}': {
        char c = symbol;
        onText(std::string_view(&c, 1));
        return;
    }
    case '~': appendChar(u'\u00A0'); return;
    case '_': appendChar(u'\u2011'); return;
    case '-': appendChar(u'\u00AD'); return;
    case '\n':
        if (top().dest == Dest::Body) {
            placeRun();
            endParagraph(prepareSink());
        }
        return;
    case '\t': appendChar(u'\t'); return;
    default: return;  // \: \| and the rest carry nothing for a read-only view
    }
}

void RtfReader::onControlWord(const Token& token) {
    const ControlWord* word = findControlWord(token.name);
    bool starred = starPending_;
    starPending_ = false;
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    if (!word) {
        if (starred) skipGroup();
        return;
    }
    if (starred && word->kind != CwKind::Destination) {
        skipGroup();
        return;
    }
    GroupState& state = top();
    const int param = token.hasParam ? token.param : word->defaultParam;
    const bool on = word->kind == CwKind::Toggle ? (!token.hasParam || token.param != 0) : true;
    const bool body = state.dest == Dest::Body;

    // Words that only add characters keep the pending run.
    if (word->kind == CwKind::Symbol) {
        appendChar(char16_t(word->defaultParam));
        return;
    }
    switch (word->id) {
    case Cw::kU:
        appendUnicode(token.param);
        ucSkip_ = state.uc;
        return;
    case Cw::kTab: appendChar(u'\t'); return;
    case Cw::kUc: state.uc = std::clamp(param, 0, 16); return;
    default: break;
    }
    if (body) placeRun();
    else flushBytes();

    auto charChanged = [&] { state.textStyleCache = -1; };
    auto paraChanged = [&] { state.paraStyleCache = -1; };
    switch (word->id) {
    // Character formatting.
    case Cw::kPlain: {
        state.chr = CharFormat{};
        charChanged();
        break;
    }
    case Cw::kB: state.chr.style = on ? state.chr.style | kBold : state.chr.style & ~kBold; charChanged(); break;
    case Cw::kI: state.chr.style = on ? state.chr.style | kItalic : state.chr.style & ~kItalic; charChanged(); break;
    case Cw::kUl: case Cw::kUld: case Cw::kUldb: case Cw::kUlw: case Cw::kUlth: case Cw::kUldash: case Cw::kUldashd:
    case Cw::kUldashdd: case Cw::kUlwave: case Cw::kUlhwave: case Cw::kUlldash: case Cw::kUlthd: case Cw::kUlthdash:
        state.chr.style = on ? state.chr.style | kUnderline : state.chr.style & ~kUnderline;
        charChanged();
        break;
    case Cw::kUlnone: state.chr.style &= ~kUnderline; charChanged(); break;
    case Cw::kStrike: case Cw::kStriked:
        state.chr.style = on ? state.chr.style | kStrikeOut : state.chr.style & ~kStrikeOut;
        charChanged();
        break;
    case Cw::kV: state.chr.hidden = on; break;
    case Cw::kSuper: state.chr.vShift = 50; charChanged(); break;
    case Cw::kSub: state.chr.vShift = -50; charChanged(); break;
    case Cw::kNosupersub: state.chr.vShift = 0; charChanged(); break;
    case Cw::kUp: case Cw::kDn: {
        int shift = int(int64_t(std::clamp(param, 0, 10000)) * 100 / std::max(1, state.chr.sizeDouble));
        state.chr.vShift = word->id == Cw::kUp ? shift : -shift;
        charChanged();
        break;
    }
    case Cw::kF:
        if (state.dest == Dest::FontTable) {
            if (pendingFontNo_ >= 0) commitFont();
            pendingFontNo_ = std::max(0, param);
        } else {
            state.chr.font = std::max(0, param);
            charChanged();
        }
        break;
    case Cw::kFs: state.chr.sizeDouble = std::clamp(token.hasParam ? param : 24, 1, kMaxFontSize); charChanged(); break;
    case Cw::kCf: state.chr.color = std::max(0, param); charChanged(); break;
    case Cw::kCb: case Cw::kHighlight: case Cw::kChcbpat: state.chr.back = std::max(0, param); charChanged(); break;
    case Cw::kExpnd: state.chr.charSpacingTwips = std::clamp(param, -100000, 100000) * 5; charChanged(); break;
    case Cw::kExpndtw: state.chr.charSpacingTwips = std::clamp(param, -100000, 100000); charChanged(); break;
    case Cw::kCharscalex: state.chr.charScale = std::clamp(param, 1, 1000); charChanged(); break;

    // Document, fonts and colours.
    case Cw::kAnsicpg: if (param > 0) docAnsiCodePage_ = param; cachedFontNo_ = -2; break;
    case Cw::kMac: if (!docAnsiCodePage_) docAnsiCodePage_ = 10000; break;
    case Cw::kPc: if (!docAnsiCodePage_) docAnsiCodePage_ = 437; break;
    case Cw::kPca: if (!docAnsiCodePage_) docAnsiCodePage_ = 850; break;
    case Cw::kDeff: defaultFont_ = std::max(0, param); cachedFontNo_ = -2; forgetResolvedStyles(); break;
    case Cw::kFcharset: if (state.dest == Dest::FontTable) pendingFont_.charset = std::clamp(param, 0, 255); break;
    case Cw::kCpg: if (state.dest == Dest::FontTable) pendingFont_.codePage = std::max(0, param); break;
    case Cw::kRed: red_ = param; colorGiven_ = true; break;
    case Cw::kGreen: green_ = param; colorGiven_ = true; break;
    case Cw::kBlue: blue_ = param; colorGiven_ = true; break;

    // Paragraphs.
    case Cw::kPard: {
        ParaFormat fresh;
        state.para = std::move(fresh);
        paraChanged();
        break;
    }
    case Cw::kPar: case Cw::kSect:
        if (body) endParagraph(prepareSink());
        break;
    case Cw::kLine:
        if (!body) break;
        if (settings_.lineBreaksAsParagraphs) endParagraph(prepareSink());
        else appendChar(u'\u2028');
        break;
    case Cw::kPage:
        if (!body || state.story != 0) break;
        {
            Sink& sink = prepareSink();
            if (sink.paraOpen && sink.doc->items.size() > sink.paraFirst) endParagraph(sink);
            pendingPageBreak_ = true;
        }
        break;
    case Cw::kPagebb: state.para.pageBreakBefore = on; break;
    case Cw::kQl: state.para.alignment = Alignment::Left; paraChanged(); break;
    case Cw::kQr: state.para.alignment = Alignment::Right; paraChanged(); break;
    case Cw::kQc: state.para.alignment = Alignment::Center; paraChanged(); break;
    case Cw::kQj: case Cw::kQd: state.para.alignment = Alignment::Justify; paraChanged(); break;
    case Cw::kFi: state.para.firstIndent = std::clamp(param, -1000000, 1000000); paraChanged(); break;
    case Cw::kLi: case Cw::kLin: state.para.leftIndent = std::clamp(param, -1000000, 1000000); paraChanged(); break;
    case Cw::kRi: case Cw::kRin: state.para.rightIndent = std::clamp(param, -1000000, 1000000); paraChanged(); break;
    case Cw::kSb: state.para.spaceBefore = std::clamp(param, 0, 1000000); paraChanged(); break;
    case Cw::kSa: state.para.spaceAfter = std::clamp(param, 0, 1000000); paraChanged(); break;
    case Cw::kSl: state.para.lineSpacing = std::clamp(param, -1000000, 1000000); paraChanged(); break;
    case Cw::kSlmult: state.para.lineMultiple = param != 0; paraChanged(); break;
    case Cw::kKeep:
        state.para.options = on ? state.para.options | kKeepLinesTogether : state.para.options & ~kKeepLinesTogether;
        paraChanged();
        break;
    case Cw::kKeepn:
        state.para.options = on ? state.para.options | kKeepWithNext : state.para.options & ~kKeepWithNext;
        paraChanged();
        break;
    case Cw::kBrdrt: borderTarget_ = BorderTarget::ParaTop; state.para.border.sides |= 2; paraChanged(); break;
    case Cw::kBrdrl: borderTarget_ = BorderTarget::ParaLeft; state.para.border.sides |= 1; paraChanged(); break;
    case Cw::kBrdrb: borderTarget_ = BorderTarget::ParaBottom; state.para.border.sides |= 8; paraChanged(); break;
    case Cw::kBrdrr: borderTarget_ = BorderTarget::ParaRight; state.para.border.sides |= 4; paraChanged(); break;
    case Cw::kBox: borderTarget_ = BorderTarget::ParaBox; state.para.border.sides = 15; paraChanged(); break;
    case Cw::kBrdrs: case Cw::kBrdrsh: case Cw::kBrdrdot: case Cw::kBrdrdash: case Cw::kBrdrhair:
        applyBorderStyle(BorderStyle::Single);
        break;
    case Cw::kBrdrdb: applyBorderStyle(BorderStyle::Double); break;
    case Cw::kBrdrth: applyBorderStyle(BorderStyle::ThickInside); break;
    case Cw::kBrdrtriple: applyBorderStyle(BorderStyle::Triple); break;
    case Cw::kBrdrnone: applyBorderStyle(BorderStyle::None); break;
    case Cw::kBrdrw: applyBorderWidth(param); break;
    case Cw::kBrsp: state.para.border.spaceTwips = std::clamp(param, 0, 14400); paraChanged(); break;
    case Cw::kBrdrcf:
        if (borderTarget_ == BorderTarget::Cell) rowDef().pending.borderColor = std::max(0, param);
        else state.para.border.color = std::max(0, param);
        paraChanged();
        break;
    case Cw::kCbpat: state.para.background = std::max(0, param); paraChanged(); break;
    case Cw::kTqr: state.para.nextTabAlign = TabAlign::Right; break;
    case Cw::kTqc: state.para.nextTabAlign = TabAlign::Center; break;
    case Cw::kTqdec: state.para.nextTabAlign = TabAlign::Right; break;
    case Cw::kTldot: case Cw::kTlmdot: state.para.nextTabLeader = u'.'; break;
    case Cw::kTlhyph: state.para.nextTabLeader = u'-'; break;
    case Cw::kTlul: case Cw::kTlth: state.para.nextTabLeader = u'_'; break;
    case Cw::kTleq: state.para.nextTabLeader = u'='; break;
    case Cw::kTx: case Cw::kTb:
        if (state.para.tabs.size() < 64) {
            TabStop tab;
            tab.position = std::clamp(param, 0, 1000000);
            tab.align = state.para.nextTabAlign;
            if (state.para.nextTabLeader) tab.leader = std::u16string(1, state.para.nextTabLeader);
            state.para.tabs.push_back(std::move(tab));
        }
        state.para.nextTabAlign = TabAlign::Left;
        state.para.nextTabLeader = 0;
        paraChanged();
        break;

    // Tables.
    case Cw::kIntbl: state.para.tableDepth = std::max(state.para.tableDepth, 1); break;
    case Cw::kItap: state.para.tableDepth = std::clamp(param, 0, kMaxTableDepth); break;
    case Cw::kTrowd: {
        RowDef& def = rowDef();
        def = RowDef{};
        borderTarget_ = BorderTarget::None;
        break;
    }
    case Cw::kTrleft: rowDef().leftTwips = std::clamp(param, -1000000, 1000000); break;
    case Cw::kTrrh: rowDef().heightTwips = std::clamp(param, -1000000, 1000000); break;
    case Cw::kCellx: {
        RowDef& def = rowDef();
        if (def.cells.size() < kMaxCellsPerRow) {
            def.pending.rightTwips = std::clamp(param, -1000000, 1000000);
            def.cells.push_back(def.pending);
        }
        def.pending = CellDef{};
        borderTarget_ = BorderTarget::None;
        break;
    }
    case Cw::kClbrdrt: case Cw::kClbrdrb: case Cw::kClbrdrl: case Cw::kClbrdrr: borderTarget_ = BorderTarget::Cell; break;
    case Cw::kTrbrdrt: case Cw::kTrbrdrb: case Cw::kTrbrdrl: case Cw::kTrbrdrr: case Cw::kTrbrdrh: case Cw::kTrbrdrv:
        borderTarget_ = BorderTarget::Row;
        break;
    case Cw::kClcbpat: rowDef().pending.background = std::max(0, param); break;
    case Cw::kClvmrg: rowDef().pending.mergeUp = true; break;
    case Cw::kCell: if (body) endCell(std::max(1, state.para.tableDepth)); break;
    case Cw::kNestcell: if (body) endCell(std::max(2, state.para.tableDepth)); break;
    case Cw::kRow: if (body) endRow(1); break;
    case Cw::kNestrow: if (body) endRow(std::max(2, state.para.tableDepth)); break;

    // Lists.
    case Cw::kLs:
        if (state.dest == Dest::ListOverride) state.para.listOverride = param;
        else state.para.listOverride = std::max(0, param);
        paraChanged();
        break;
    case Cw::kIlvl: state.para.listLevel = std::clamp(param, 0, kMaxListLevels - 1); break;
    case Cw::kListid:
        if (state.dest == Dest::List && !lists_.empty()) setListId(param);
        else if (state.dest == Dest::ListOverride) overrideListId_ = param;
        break;
    case Cw::kLevelnfc: case Cw::kLevelnfcn:
        if (state.dest == Dest::ListLevel && !lists_.empty() && !lists_.back().levels.empty()) {
            ListType type;
            switch (param) {
            case 0: type = ListType::Decimal; break;
            case 1: type = ListType::UpperRoman; break;
            case 2: type = ListType::LowerRoman; break;
            case 3: type = ListType::UpperAlpha; break;
            case 4: type = ListType::LowerAlpha; break;
            case 23: case 255: type = ListType::Bullet; break;
            default: type = ListType::Decimal; break;
            }
            lists_.back().levels.back().level.type = type;
        }
        break;
    case Cw::kLeveljc: case Cw::kLeveljcn:
        if (state.dest == Dest::ListLevel && !lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().level.markerAlignment =
                param == 1 ? Alignment::Center : param == 2 ? Alignment::Right : Alignment::Left;
        break;
    case Cw::kLevelstartat:
        if (state.dest == Dest::ListLevel && !lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().level.startFrom = std::clamp(param, 0, 1000000);
        break;
    case Cw::kPnlvlblt: case Cw::kPnlvlbody: case Cw::kPnlvlcont: case Cw::kPnlvl: case Cw::kPndec: case Cw::kPnucltr:
    case Cw::kPnlcltr: case Cw::kPnucrm: case Cw::kPnlcrm: case Cw::kPncard: case Cw::kPnord: case Cw::kPnordt:
        if (state.dest == Dest::LegacyList && !legacyLists_.empty()) {
            LegacyList& legacy = legacyLists_.back();
            ListType type = legacy.level.type;
            switch (word->id) {
            case Cw::kPnlvlblt: type = ListType::Bullet; legacy.bullet = true; break;
            case Cw::kPnucltr: type = ListType::UpperAlpha; break;
            case Cw::kPnlcltr: type = ListType::LowerAlpha; break;
            case Cw::kPnucrm: type = ListType::UpperRoman; break;
            case Cw::kPnlcrm: type = ListType::LowerRoman; break;
            case Cw::kPndec: case Cw::kPncard: case Cw::kPnord: case Cw::kPnordt: type = ListType::Decimal; break;
            default: break;
            }
            if (type != ListType::Bullet) legacy.bullet = false;
            legacy.level.type = type;
        }
        break;
    case Cw::kPnstart:
        if (state.dest == Dest::LegacyList && !legacyLists_.empty())
            legacyLists_.back().level.startFrom = std::clamp(param, 0, 1000000);
        break;
    case Cw::kPnindent:
        if (state.dest == Dest::LegacyList && !legacyLists_.empty())
            legacyLists_.back().level.leftIndent = twipsToPx(std::clamp(param, 0, 1000000));
        break;
    case Cw::kPnf: state.chr.font = std::max(0, param); break;

    // Pictures.
    case Cw::kPngblip: case Cw::kJpegblip: case Cw::kEmfblip: case Cw::kWmetafile: case Cw::kDibitmap:
    case Cw::kWbitmap: case Cw::kMacpict: case Cw::kPmmetafile:
        if (state.dest == Dest::Picture) {
            PictureBuild& picture = pictures_[size_t(state.picture)];
            picture.known = true;
            picture.dib = picture.ddb = false;
            switch (word->id) {
            case Cw::kPngblip: picture.format = PictureFormat::Png; break;
            case Cw::kJpegblip: picture.format = PictureFormat::Jpeg; break;
            case Cw::kEmfblip: picture.format = PictureFormat::Emf; break;
            case Cw::kWmetafile: picture.format = PictureFormat::Wmf; break;
            case Cw::kDibitmap: picture.format = PictureFormat::Bmp; picture.dib = true; break;
            case Cw::kWbitmap: picture.format = PictureFormat::Bmp; picture.ddb = true; break;
            default: picture.known = false; break;
            }
        }
        break;
    case Cw::kPicw: case Cw::kPich: case Cw::kPicwgoal: case Cw::kPichgoal: case Cw::kPicscalex: case Cw::kPicscaley:
    case Cw::kWbmbitspixel: case Cw::kWbmwidthbytes:
        if (state.dest == Dest::Picture) {
            PictureBuild& picture = pictures_[size_t(state.picture)];
            int value = std::clamp(param, 0, 1000000);
            switch (word->id) {
            case Cw::kPicw: picture.picw = value; break;
            case Cw::kPich: picture.pich = value; break;
            case Cw::kPicwgoal: picture.goalw = value; break;
            case Cw::kPichgoal: picture.goalh = value; break;
            case Cw::kPicscalex: picture.scalex = value; break;
            case Cw::kPicscaley: picture.scaley = value; break;
            case Cw::kWbmbitspixel: picture.ddbBits = value; break;
            default: picture.ddbWidthBytes = value; break;
            }
        }
        break;

    // Notes.
    case Cw::kChftn:
        if (body && state.story != 0) {
            std::string number = std::to_string(footnoteCount_);
            for (char c : number) appendChar(char16_t(c));
        }
        break;
    case Cw::kFtnalt:
        if (noteOwner_ && noteBeingRead_ >= 0 && size_t(noteBeingRead_) < noteOwner_->notes.size())
            noteOwner_->notes[size_t(noteBeingRead_)].kind = NoteKind::Endnote;
        break;

    // Destinations.
    case Cw::kFonttbl: beginDestination(Dest::FontTable); break;
    case Cw::kColortbl: beginDestination(Dest::ColorTable); colors_.clear(); forgetResolvedStyles(); break;
    case Cw::kPict:
        if (!body) {
            skipGroup();
            break;
        }
        beginDestination(Dest::Picture);
        pictures_.emplace_back();
        state.picture = int(pictures_.size() - 1);
        break;
    case Cw::kField:
        if (!body) break;
        fields_.emplace_back();
        state.field = int(fields_.size() - 1);
        break;
    case Cw::kFldinst:
        if (!body || state.field < 0) { skipGroup(); break; }
        beginDestination(Dest::FieldInst);
        break;
    case Cw::kFldrslt: {
        if (!body || state.field < 0) { skipGroup(); break; }
        FieldInstruction field = parseFieldInstruction(fields_[size_t(state.field)].instruction);
        if (field.kind == FieldInstruction::Kind::Hyperlink) {
            links_.push_back(field.target);
            state.link = int(links_.size() - 1);
            charChanged();
        } else if (field.kind == FieldInstruction::Kind::Symbol) {
            insertSymbolField(field);
            skipGroup();  // the result repeats the character
        } else if (field.kind == FieldInstruction::Kind::Sequence && !settings_.ignoreSequences) {
            insertSequenceField(field);
            skipGroup();  // the stored result is the number of an earlier count
        }
        break;
    }
    case Cw::kFootnote:
        if (!body || settings_.ignoreNotes || stories_.size() > 64) { skipGroup(); break; }
        beginNote();
        break;
    case Cw::kBkmkstart:
        if (!body) { skipGroup(); break; }
        beginDestination(Dest::Bookmark);
        break;
    case Cw::kListtable:
        if (settings_.paraStyleMode != StyleReadMode::AddIfNeeded) { skipGroup(); break; }
        beginDestination(Dest::ListTable);
        break;
    case Cw::kList:
        if (state.dest != Dest::ListTable) { skipGroup(); break; }
        beginDestination(Dest::List);
        lists_.emplace_back();
        listById_[0] = int(lists_.size() - 1);
        break;
    case Cw::kListlevel:
        if (state.dest != Dest::List) { skipGroup(); break; }
        beginDestination(Dest::ListLevel);
        if (!lists_.empty() && lists_.back().levels.size() < size_t(kMaxListLevels)) {
            lists_.back().levels.emplace_back();
            state.chr = CharFormat{};
            state.para = ParaFormat{};
        }
        break;
    case Cw::kLeveltext:
        if (state.dest != Dest::ListLevel) { skipGroup(); break; }
        beginDestination(Dest::LevelText);
        break;
    case Cw::kListoverridetable:
        if (settings_.paraStyleMode != StyleReadMode::AddIfNeeded) { skipGroup(); break; }
        beginDestination(Dest::ListOverrideTable);
        break;
    case Cw::kListoverride:
        if (state.dest != Dest::ListOverrideTable) { skipGroup(); break; }
        beginDestination(Dest::ListOverride);
        overrideListId_ = 0;
        state.para.listOverride = 0;
        break;
    case Cw::kListtext: case Cw::kPntext:
        // Markers are numbered by the reader from the list definitions when it reads lists.
        if (settings_.paraStyleMode == StyleReadMode::AddIfNeeded) skipGroup();
        break;
    case Cw::kPn:
        if (!body || settings_.paraStyleMode != StyleReadMode::AddIfNeeded) { skipGroup(); break; }
        beginDestination(Dest::LegacyList);
        state.chr = CharFormat{};  // \pnf names the marker font; the body's font is not it
        legacyLists_.emplace_back();
        legacyLists_.back().level.type = ListType::Decimal;
        legacyLists_.back().level.fontName = u"Symbol";
        legacyLists_.back().level.fontCharset = kSymbolCharset;
        legacyLists_.back().level.leftIndent = 0;
        break;
    case Cw::kPntxtb:
        if (state.dest != Dest::LegacyList) { skipGroup(); break; }
        beginDestination(Dest::LegacyBefore);
        break;
    case Cw::kPntxta:
        if (state.dest != Dest::LegacyList) { skipGroup(); break; }
        beginDestination(Dest::LegacyAfter);
        break;
    case Cw::kShppict: case Cw::kResult: case Cw::kObject:
        break;  // read like the body around them
    case Cw::kNesttableprops:
        state.inNestTableProps = true;
        break;
    default:
        if (word->kind == CwKind::Destination) skipGroup();
        break;
    }
    return;
}

ReadResult RtfReader::read(std::string_view input) {
    // The text never has more units than the input has bytes; one allocation instead of a doubling
    // series keeps large documents from copying their text over and over.
    mainDoc_->text.reserve(mainDoc_->text.size() + input.size());
    inputSize_ = input.size();
    cellsLeft_ = input.size() / kInputBytesPerCell + kCellsBeyondInput;
    mainItemsBefore_ = mainDoc_->items.size();
    mainMarkersBefore_ = mainDoc_->markers.size();
    RtfTokenizer tokenizer(input);
    ReadResult result;
    for (;;) {
        Token token = tokenizer.next();
        inputRead_ = tokenizer.offset();
        switch (token.kind) {
        case TokenKind::End:
            finish();
            result.status = ReadStatus::UnexpectedEnd;
            result.offset = token.offset;
            return result;
        case TokenKind::BadHex:
            finish();
            result.status = ReadStatus::BadHex;
            result.offset = token.offset;
            return result;
        case TokenKind::GroupOpen:
            onGroupOpen();
            break;
        case TokenKind::GroupClose:
            if (stack_.size() <= 1 && skipDepth_ == 0) {
                finish();
                return {ReadStatus::UnbalancedClose, token.offset};
            }
            if (CloseResult closed = onGroupClose(); closed != CloseResult::Continue) {
                finish();
                if (closed == CloseResult::BadPicture) return {ReadStatus::BadPicture, token.offset};
                // The document's end: only look for a closing brace nobody opened.
                int depth = 0;
                std::string_view rest = tokenizer.rest();
                for (size_t i = 0; i < rest.size(); ++i) {
                    char c = rest[i];
                    if (c == '\\') ++i;
                    else if (c == '{') ++depth;
                    else if (c == '}' && --depth < 0) return {ReadStatus::UnbalancedClose, tokenizer.offset() + i};
                }
                return result;
            }
            break;
        case TokenKind::Text:
            if (skipDepth_ == 0) onText(token.text);
            break;
        case TokenKind::HexByte:
            if (skipDepth_ == 0) onHexByte(uint8_t(token.param));
            break;
        case TokenKind::Binary:
            if (skipDepth_ > 0) break;
            if (ucSkip_ > 0) {
                --ucSkip_;
                break;
            }
            if (top().dest == Dest::Picture) {
                PictureBuild& picture = pictures_[size_t(top().picture)];
                picture.data.insert(picture.data.end(), token.text.begin(), token.text.end());
            }
            break;
        case TokenKind::ControlSymbol:
            if (skipDepth_ == 0) onControlSymbol(token.symbol);
            break;
        case TokenKind::ControlWord:
            if (skipDepth_ == 0) onControlWord(token);
            break;
        }
    }
}

void RtfReader::readPlainText(std::string_view input) {
    std::string bytes;
    bytes.reserve(input.size());
    for (char c : input)
        if (c != '\r' && c != '\n') bytes.push_back(c);
    if (bytes.empty()) return;
    std::u16string text;
    decodeWithFallback(converter_, converter_.ansiCodePage(), bytes, text);
    composeCanonical(text);
    int styleNo = std::clamp(settings_.textStyleNo, 0, std::max(0, sheet_.textCount() - 1));
    int paraNo = std::clamp(settings_.paraStyleNo, 0, std::max(0, sheet_.paraCount() - 1));
    mainDoc_->appendText(text, styleNo, paraNo, true);
}

// What comes before "{\rtf" and is no text of the document: a UTF-8 byte-order mark, which some
// editors write, and white space.
std::string_view withoutLeadIn(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
    const size_t text = input.find_first_not_of(" \t\r\n");
    return input.substr(text == std::string_view::npos ? input.size() : text);
}

bool startsAsRtf(std::string_view input) {
    input = withoutLeadIn(input);
    return input.starts_with("{\\rtf") || input.starts_with("{\\urtf");
}

}  // namespace

const char* readStatusName(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::UnbalancedClose: return "more closing than opening braces";
    case ReadStatus::UnexpectedEnd: return "the input ends inside an open group";
    case ReadStatus::BadHex: return "bad hexadecimal escape";
    case ReadStatus::BadPicture: return "bad picture data";
    }
    return "?";
}

ReadResult readRtf(std::string_view input, Document& document, StyleSheet& sheet, const ReadSettings& settings,
                   const CodePageConverter& converter) {
    RtfReader reader(document, sheet, settings, converter);
    if (!startsAsRtf(input)) {
        reader.readPlainText(input);
        return {};
    }
    const std::string_view body = withoutLeadIn(input);
    ReadResult result = reader.read(body);
    if (result.status != ReadStatus::Ok) result.offset += input.size() - body.size();  // offsets into the file
    return result;
}

}  // namespace jov::richtext
