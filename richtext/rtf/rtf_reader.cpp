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
#include "richtext/rtf/rtf_destinations.h"
#include "richtext/rtf/rtf_format_words.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/rtf/rtf_lists.h"
#include "richtext/rtf/rtf_styles.h"
#include "richtext/rtf/rtf_tokenizer.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext {

namespace {

using namespace rtf;

constexpr int kMaxTableDepth = kMaxNesting;  // \itap: a level-n cell holds a document n deep
constexpr size_t kMaxCellsPerRow = 256;  // more cells than Word allows; extra content joins the last
// Every table cell takes a Document of its own, about 200 bytes with its empty paragraph, and a
// row some 100 more, however few bytes of RTF make them (\cell is five). A document holds at most
// one cell or row per this many bytes of input, and a few thousand more; past that, the text of
// its tables reads as paragraphs.
constexpr size_t kInputBytesPerCell = 72;
constexpr size_t kCellsBeyondInput = 8192;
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

struct FieldRecord {
    std::u16string instruction;
};

class RtfReader {
public:
    RtfReader(Document& document, StyleSheet& sheet, const ReadSettings& settings, const CodePageConverter& converter)
        : sheet_(sheet), settings_(settings), converter_(converter), styles_(sheet, settings, converter) {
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

    // Styles.
    int currentTextStyle() { return styles_.textStyleOf(top()); }
    int currentParaStyle() { return styles_.paraStyleOf(top()); }
    Color colorAt(int index, Color fallback) const { return styles_.colorAt(index, fallback); }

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
    void onDestination(Cw word);
    void skipGroup() { skipDepth_ = 1; skipOwnsState_ = true; }
    void commitFont();
    bool finishPicture(const PictureBuild& build);
    LevelFormat levelFormat(const GroupState& state);
    void addListMarker(Sink& sink);
    RowDef& rowDef() { return rowDefs_[size_t(std::clamp(top().inNestTableProps ? std::max(2, top().para.tableDepth) : 1, 1, kMaxTableDepth))]; }
    void applyBorderStyle(BorderStyle style);
    void applyBorderWidth(int twips);
    void beginNote();
    void insertSymbolField(const FieldInstruction& field);
    void insertSequenceField(const FieldInstruction& field);

    StyleSheet& sheet_;
    const ReadSettings& settings_;
    const CodePageConverter& converter_;
    StyleMapper styles_;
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

    ListTable lists_;

    bool pendingPageBreak_ = false;
    std::u16string pendingCheckpoint_;
    bool hasPendingCheckpoint_ = false;
};

// ---- Text -------------------------------------------------------------------------------------

void RtfReader::flushBytes() {
    if (pendingBytes_.empty()) return;
    if (top().dest == Dest::Body)
        decodeWithFallback(converter_, styles_.codePageFor(top().chr), pendingBytes_, run_);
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
            if (c == ';') styles_.commitColor();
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
    doc.replaceTextTail(tailStart, tail);
    run_.erase(0, marks);
}

// ---- Styles -----------------------------------------------------------------------------------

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
            bool movable = true;
            for (size_t i = outer.paraFirst; i < doc.items.size() && movable; ++i) {
                const Item& item = doc.items[i];
                movable = item.kind == ItemKind::Text && doc.checkpointOn(i) < 0 && item.linkNo < 0;
            }
            if (movable) {
                adopted = doc.takeLastItems(outer.paraFirst, adoptedItems);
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

void RtfReader::addListMarker(Sink& sink) {
    std::optional<ListMarker> marker = lists_.nextMarker(top().para, styles_);
    if (!marker) return;
    Document& doc = *sink.doc;
    makeRoomForItem(doc);
    if (&doc == mainDoc_) growTowardsForecast(doc.markers, mainMarkersBefore_);
    doc.appendMarker(marker->info, marker->text, currentTextStyle(), 0, true);
    applyMarks(doc);
}

// What a list level's group (or a \pn group) says of the marker's font, indents and size.
LevelFormat RtfReader::levelFormat(const GroupState& state) {
    LevelFormat format;
    format.leftIndentTwips = state.para.leftIndent;
    format.firstIndentTwips = state.para.firstIndent;
    format.fontGiven = state.chr.font >= 0;
    if (format.fontGiven) format.font = styles_.font(state.chr.font);
    format.chr = &state.chr;
    format.styles = &styles_;
    format.sizeDouble = state.chr.sizeDouble;
    format.useCharsetForUnicode = settings_.useCharsetForUnicode;
    return format;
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
    std::u16string name;
    if (styles_.fontPending()) {
        name = destText_.substr(std::min(state.destTextStart, destText_.size()));
        while (!name.empty() && name.back() == u' ') name.pop_back();
        while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    }
    styles_.commitFont(std::move(name));
    destText_.resize(std::min(state.destTextStart, destText_.size()));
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
    const std::string number = std::to_string(++footnoteCount_);
    appendOtherItem(sink, ItemKind::NoteReference, currentTextStyle(), int32_t(doc.notes.size() - 1));
    doc.extendLastText(std::u16string(number.begin(), number.end()));
    noteBeingRead_ = int(doc.notes.size() - 1);
    noteOwner_ = &doc;
    stories_.push_back(std::make_unique<Story>());
    stories_.back()->base.doc = noteDoc;
    GroupState& state = top();
    state.story = int(stories_.size() - 1);
    state.resetPara();
    state.link = -1;
}

void RtfReader::insertSymbolField(const FieldInstruction& field) {
    TextStyle wanted = styles_.wantedTextStyle(top().chr);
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
    appendTextItem(sink, std::u16string_view(&c, 1), styles_.textStyleFor(std::move(wanted), top().link >= 0));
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
    appendTextItem(sink, text, styles_.textStyleFor(styles_.wantedTextStyle(top().chr), top().link >= 0));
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
        if (styles_.fontPending() && parent.dest == Dest::FontTable) commitFont();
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
        if (parent.dest == Dest::List) lists_.finishLevel(levelFormat(state));
        break;
    case Dest::LevelText:
        if (parent.dest != Dest::LevelText && lists_.hasLevel()) lists_.setLevelText(std::move(text));
        break;
    case Dest::ListOverride:
        if (parent.dest != Dest::ListOverride) {
            // The override's \ls number was recorded in its list-level field of the state.
            lists_.finishOverride(state.para.listOverride);
        }
        break;
    case Dest::LegacyBefore:
    case Dest::LegacyAfter:
        if (parent.dest == Dest::LegacyList && lists_.hasLegacy())
            lists_.setLegacyText(state.dest == Dest::LegacyBefore, std::move(text));
        break;
    case Dest::LegacyList:
        if (parent.dest != Dest::LegacyList && lists_.hasLegacy()) {
            // The definition belongs to the paragraph that holds the \pn group.
            GroupState& owner = stack_[stack_.size() - 2];
            owner.para.legacyList = lists_.finishLegacy(levelFormat(state));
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
    const std::optional<ControlWord> word = findControlWord(token.name);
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

    if (const FormatRow* row = findFormatRow(word->id)) {
        applyFormatRow(*row, state, param, on);
        return;
    }
    if (word->kind == CwKind::Destination) {
        onDestination(word->id);
        return;
    }
    auto charChanged = [&] { state.textStyleCache = -1; };
    auto paraChanged = [&] { state.paraStyleCache = -1; };
    switch (word->id) {
    // Character formatting.
    case Cw::kPlain: state.resetChar(); break;
    case Cw::kUp: case Cw::kDn: {
        int shift = int(int64_t(std::clamp(param, 0, 10000)) * 100 / std::max(1, state.chr.sizeDouble));
        state.chr.vShift = word->id == Cw::kUp ? shift : -shift;
        charChanged();
        break;
    }
    case Cw::kF:
        if (state.dest == Dest::FontTable) {
            if (styles_.fontPending()) commitFont();
            styles_.beginFont(std::max(0, param));
        } else {
            state.chr.font = std::max(0, param);
            charChanged();
        }
        break;

    // Document, fonts and colours.
    case Cw::kAnsicpg: styles_.setAnsiCodePage(param); break;
    case Cw::kMac: styles_.setPlatformCodePage(10000); break;
    case Cw::kPc: styles_.setPlatformCodePage(437); break;
    case Cw::kPca: styles_.setPlatformCodePage(850); break;
    case Cw::kDeff: styles_.setDefaultFont(std::max(0, param)); break;
    case Cw::kFcharset: if (state.dest == Dest::FontTable) styles_.setFontCharset(std::clamp(param, 0, 255)); break;
    case Cw::kCpg: if (state.dest == Dest::FontTable) styles_.setFontCodePage(std::max(0, param)); break;
    case Cw::kRed: styles_.setRed(param); break;
    case Cw::kGreen: styles_.setGreen(param); break;
    case Cw::kBlue: styles_.setBlue(param); break;

    // Paragraphs.
    case Cw::kPard: state.resetPara(); break;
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
    case Cw::kQl: case Cw::kQr: case Cw::kQc: case Cw::kQj: case Cw::kQd:
        state.para.alignment = *alignmentOfWord(word->id);
        paraChanged();
        break;
    case Cw::kSlmult: state.para.lineMultiple = param != 0; paraChanged(); break;
    case Cw::kBrdrt: borderTarget_ = BorderTarget::ParaTop; state.para.border.sides |= 2; paraChanged(); break;
    case Cw::kBrdrl: borderTarget_ = BorderTarget::ParaLeft; state.para.border.sides |= 1; paraChanged(); break;
    case Cw::kBrdrb: borderTarget_ = BorderTarget::ParaBottom; state.para.border.sides |= 8; paraChanged(); break;
    case Cw::kBrdrr: borderTarget_ = BorderTarget::ParaRight; state.para.border.sides |= 4; paraChanged(); break;
    case Cw::kBox: borderTarget_ = BorderTarget::ParaBox; state.para.border.sides = 15; paraChanged(); break;
    case Cw::kBrdrs: case Cw::kBrdrsh: case Cw::kBrdrdot: case Cw::kBrdrdash: case Cw::kBrdrhair: case Cw::kBrdrdb:
    case Cw::kBrdrth: case Cw::kBrdrtriple: case Cw::kBrdrnone:
        applyBorderStyle(*borderStyleOfWord(word->id));
        break;
    case Cw::kBrdrw: applyBorderWidth(param); break;
    case Cw::kBrdrcf:
        if (borderTarget_ == BorderTarget::Cell) rowDef().pending.borderColor = std::max(0, param);
        else state.para.border.color = std::max(0, param);
        paraChanged();
        break;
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
        if (state.dest == Dest::List && lists_.hasList()) lists_.setListId(param);
        else if (state.dest == Dest::ListOverride) lists_.setOverrideListId(param);
        break;
    case Cw::kLevelnfc: case Cw::kLevelnfcn:
        if (state.dest == Dest::ListLevel && lists_.hasLevel()) lists_.setLevelType(listTypeFromNumberFormat(param));
        break;
    case Cw::kLeveljc: case Cw::kLeveljcn:
        if (state.dest == Dest::ListLevel && lists_.hasLevel()) lists_.setLevelAlignment(markerAlignmentFromCode(param));
        break;
    case Cw::kLevelstartat:
        if (state.dest == Dest::ListLevel && lists_.hasLevel()) lists_.setLevelStart(std::clamp(param, 0, 1000000));
        break;
    case Cw::kPnlvlblt: case Cw::kPnlvlbody: case Cw::kPnlvlcont: case Cw::kPnlvl: case Cw::kPndec: case Cw::kPnucltr:
    case Cw::kPnlcltr: case Cw::kPnucrm: case Cw::kPnlcrm: case Cw::kPncard: case Cw::kPnord: case Cw::kPnordt:
        if (state.dest == Dest::LegacyList && lists_.hasLegacy()) lists_.applyLegacyWord(word->id);
        break;
    case Cw::kPnstart:
        if (state.dest == Dest::LegacyList && lists_.hasLegacy()) lists_.setLegacyStart(std::clamp(param, 0, 1000000));
        break;
    case Cw::kPnindent:
        if (state.dest == Dest::LegacyList && lists_.hasLegacy())
            lists_.setLegacyIndent(twipsToPx(std::clamp(param, 0, 1000000)));
        break;
    case Cw::kPnf: state.chr.font = std::max(0, param); break;

    // Pictures.
    case Cw::kPngblip: case Cw::kJpegblip: case Cw::kEmfblip: case Cw::kWmetafile: case Cw::kDibitmap:
    case Cw::kWbitmap: case Cw::kMacpict: case Cw::kPmmetafile:
        if (state.dest == Dest::Picture) {
            PictureBuild& picture = pictures_[size_t(state.picture)];
            const PictureKind kind = *pictureKindOfWord(word->id);
            picture.known = kind.known;
            picture.dib = kind.dib;
            picture.ddb = kind.ddb;
            if (kind.known) picture.format = kind.format;  // a kind without a check keeps the format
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

    default:
        break;
    }
}

// A group opening with a destination word: read as the table says, or skipped; then what opening
// the destination does.
void RtfReader::onDestination(Cw word) {
    GroupState& state = top();
    const DestinationRow* row = findDestination(word);
    if (!row || !destinationRead(*row, state, settings_)) {
        if (!row || row->otherwise == DestOtherwise::Skip) skipGroup();
        return;
    }
    if (row->dest != Dest::Body) beginDestination(row->dest);
    switch (word) {
    case Cw::kColortbl: styles_.clearColors(); break;
    case Cw::kPict:
        pictures_.emplace_back();
        state.picture = int(pictures_.size() - 1);
        break;
    case Cw::kField:
        fields_.emplace_back();
        state.field = int(fields_.size() - 1);
        break;
    case Cw::kFldrslt: {
        FieldInstruction field = parseFieldInstruction(fields_[size_t(state.field)].instruction);
        if (field.kind == FieldInstruction::Kind::Hyperlink) {
            links_.push_back(field.target);
            state.link = int(links_.size() - 1);
            state.textStyleCache = -1;  // link styles differ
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
        if (stories_.size() > 64) skipGroup();
        else beginNote();
        break;
    case Cw::kList: lists_.beginList(); break;
    case Cw::kListlevel:
        if (lists_.hasList() && lists_.beginLevel()) {
            state.resetChar();
            state.resetPara();
        }
        break;
    case Cw::kListoverride:
        lists_.beginOverride();
        state.para.listOverride = 0;
        break;
    case Cw::kPn:
        state.resetChar();  // \pnf names the marker font; the body's font is not it
        lists_.beginLegacy();
        break;
    case Cw::kNesttableprops: state.inNestTableProps = true; break;
    default: break;
    }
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
