#include "richtext/rtf/rtf_document_builder.h"

#include <algorithm>
#include <cstdlib>

#include "richtext/encoding/canonical_composition.h"
#include "richtext/picture/bitmap_file.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

// Where text goes: a document and its open paragraph.
struct DocumentBuilder::Sink {
    Document* doc = nullptr;
    bool paraOpen = false;
    size_t paraFirst = 0;
    uint32_t lastReaderLink = 0;  // the serial of the reader's link last placed here
    int lastDocLink = -1;
    int32_t invalidPicture = -1;  // the entry the document's stand-in pictures share, once there is one
};

struct DocumentBuilder::TableFrame {
    Document* owner = nullptr;
    int tableIndex = 0;
    bool rowOpen = false;
    size_t cell = 0;
    Sink cellSink;
    // Per column, the row of the cell that a cell merged up (\clvmrg) in the next row joins, or -1:
    // found in constant time, not by walking up a long run of merged rows.
    std::vector<int32_t> mergeTop;
    // The cells of the last row whose bottom is the row's (\trbrdrb): the bottom of the table
    // unless a row follows, whose inside border (\trbrdrh) it then takes.
    std::vector<bool> bottomFromRow;
};

// The main text or a note's, with the tables open in it.
struct DocumentBuilder::Story {
    Sink base;
    int depth = 0;  // how deep the base document nests; its tables' cells lie below it
    // Between \trowd and \row: text is in the row's cells whether or not its paragraph says \intbl.
    bool rowDefined = false;
    std::vector<TableFrame> frames;
    int maxTableDepth() const { return std::min(kMaxTableDepth, kMaxNesting - depth); }
};

// The shares of the input (one per so many bytes, and a fixed number more):
// - a table cell takes a Document of its own, about 200 bytes with its empty paragraph, and a row some
//   100 more, where \cell is five bytes; past the share the text of its tables reads as paragraphs;
// - a list marker takes its item, its entry and its text, some 50 bytes, where a paragraph mark in a
//   list is four; past the share a list paragraph shows no marker;
// - a note takes a Document, 200 bytes and more, where `{\footnote}` is eleven; past the share a note
//   is left out, its reference mark with it;
// - a bookmark's name and place take some 80 bytes where `{\*\bkmkstart a}x` is seventeen;
// - a picture that cannot be shown costs its item only, but a copy writes the stand-in's bitmap for
//   each (some 9 KB as RTF and clipboard block, where `{\pict}` is seven bytes); a picture's own data
//   takes more than the 4 KB of input allowed for each.
DocumentBuilder::DocumentBuilder(Document& document, const ReadSettings& settings, StyleMapper& styles,
                                 ListTable& lists, const RowDefinitions& rows, std::vector<GroupState>& groups)
    : settings_(settings), styles_(styles), lists_(lists), rows_(rows), groups_(groups), mainDoc_(&document),
      cells_(128, 8192), markers_(32, 8192), notes_(256, 2048), checkpoints_(64, 4096), standIns_(4096, 256) {
    stories_.push_back(std::make_unique<Story>());
    stories_[0]->base.doc = &document;
}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::begin(size_t inputSize) {
    // The text never has more units than the input has bytes; one allocation instead of a doubling
    // series keeps large documents from copying their text over and over.
    mainDoc_->text.reserve(mainDoc_->text.size() + inputSize);
    inputSize_ = inputSize;
    for (InputShare* share : {&cells_, &markers_, &notes_, &checkpoints_, &standIns_}) share->allowFor(inputSize);
    mainMarkersBefore_ = mainDoc_->markers.size();
    mainPicturesBefore_ = mainDoc_->pictures.size();
}

// ---- Text -------------------------------------------------------------------------------------

// Text goes into the document composed (code page 1258 decodes to letters and separate tone marks;
// Unicode escapes may carry them apart too): the view draws precomposed letters right.
void DocumentBuilder::placeRun(std::u16string& run) {
    Sink& sink = prepareSink();
    composeCanonical(run);
    joinLeadingMarks(sink, run);
    if (!run.empty()) appendTextItem(sink, run, currentTextStyle());
    run.clear();
}

void DocumentBuilder::appendRun(std::u16string_view run, TextStyle wanted) {
    Sink& sink = prepareSink();  // which may end paragraphs, and find their styles, first
    appendTextItem(sink, run, styles_.textStyleFor(std::move(wanted), top().link() >= 0));
}

// Marks that a formatting change parted from their letter join the letter's item, compose with it
// and take its format: the view cannot draw one letter in two formats, and a mark drawn alone
// misses its letter. A mark that opens a paragraph has no letter and stays.
void DocumentBuilder::joinLeadingMarks(Sink& sink, std::u16string& run) {
    const size_t marks = leadingMarksLength(run);
    Document& doc = *sink.doc;
    if (!marks || !sink.paraOpen || doc.items.size() <= sink.paraFirst) return;
    const Item& last = doc.items.back();
    if (last.kind != ItemKind::Text || last.textStart + last.textLength != doc.text.size()) return;
    // A letter composes with at most 30 marks after it: its sequence lies in the last 64 units.
    const size_t tailStart = std::max(size_t(last.textStart), doc.text.size() - std::min(doc.text.size(), size_t(64)));
    std::u16string tail = doc.text.substr(tailStart);
    tail.append(run, 0, marks);
    composeCanonical(tail, doc.text.size() - tailStart);
    doc.replaceTextTail(tailStart, tail);
    run.erase(0, marks);
}

void DocumentBuilder::endParagraph() { endParagraph(prepareSink()); }

void DocumentBuilder::pageBreak() {
    if (top().story != 0) return;
    endParagraphWithText(prepareSink());
    pendingPageBreak_ = true;
}

void DocumentBuilder::setPendingCheckpoint(std::u16string name) {
    pendingCheckpoint_ = std::move(name);
    hasPendingCheckpoint_ = true;
}

int DocumentBuilder::addLink(std::u16string target) {
    links_.push_back({std::move(target), ++linkSerial_, groups_.size()});
    return int(links_.size() - 1);
}

void DocumentBuilder::dropClosedLinks() {
    // The links of open groups were made at depths that rise along the list: a link made deeper
    // went when its group closed.
    while (!links_.empty() && links_.back().groupDepth > groups_.size()) links_.pop_back();
}

void DocumentBuilder::applyMarks(Document& doc) {
    if (hasPendingCheckpoint_) {
        if (checkpoints_.take()) {
            doc.setCheckpoint(doc.items.size() - 1, int(doc.checkpoints.size()));
            doc.checkpoints.push_back(std::move(pendingCheckpoint_));
        }
        pendingCheckpoint_.clear();
        hasPendingCheckpoint_ = false;
    }
    if (pendingPageBreak_ && &doc == mainDoc_) {
        doc.items.back().flags |= kPageBreakBefore;
        pendingPageBreak_ = false;
    }
}

int DocumentBuilder::docLink(Sink& sink) {
    int link = top().link();
    if (link < 0) return -1;
    ReaderLink& readerLink = links_[size_t(link)];
    if (readerLink.serial != sink.lastReaderLink) {
        sink.lastReaderLink = readerLink.serial;
        sink.lastDocLink = int(sink.doc->linkTargets.size());
        // The target is kept once: moved into the first document that shows the link, copied from
        // there into any other (a link that goes on after a note or into a table's cells).
        if (readerLink.shownIn) {
            std::u16string target = readerLink.shownIn->linkTargets[readerLink.shownAt];
            sink.doc->linkTargets.push_back(std::move(target));
        } else {
            readerLink.shownIn = sink.doc;
            readerLink.shownAt = sink.doc->linkTargets.size();
            sink.doc->linkTargets.push_back(std::move(readerLink.target));
        }
    }
    return sink.lastDocLink;
}

bool DocumentBuilder::openParagraph(Sink& sink) {
    if (!sink.paraOpen) {
        sink.paraOpen = true;
        sink.paraFirst = sink.doc->items.size();
        if (top().para().pageBreakBefore && sink.doc == mainDoc_) pendingPageBreak_ = true;
        if (settings_.paraStyleMode == StyleReadMode::AddIfNeeded) addListMarker(sink);
    }
    return sink.doc->items.size() == sink.paraFirst;
}

// The main document's list markers (its items live in blocks that never copy) grow to the count that the part read so far
// foretells for the whole input, rather than doubling: doubling copies them again at every step, each
// copy going to pages never touched before, and its last step holds the old and the new array at
// once, up to twice the memory they need. A step grows at least by half (linear time when the
// forecast falls short) and at most 64-fold (a dense beginning cannot reserve much more than the
// document needs).
template <typename Entries>
void DocumentBuilder::growTowardsForecast(Entries& entries, size_t before) const {
    if (entries.size() < entries.capacity()) return;
    const size_t size = entries.size(), added = size - std::min(size, before);
    const double forecast = double(added) * double(inputSize_) / double(std::max<size_t>(inputRead_, 1)) * 1.1;
    const size_t wanted = before + size_t(std::min(forecast, double(inputSize_)));  // never more entries than bytes
    entries.reserve(std::clamp(wanted, size + size / 2 + 16, size * 64 + 16));
}

void DocumentBuilder::appendTextItem(Sink& sink, std::u16string_view run, int styleNo) {
    bool newParagraph = openParagraph(sink);
    int link = docLink(sink);
    Document& doc = *sink.doc;
    bool marks = hasPendingCheckpoint_ || (pendingPageBreak_ && &doc == mainDoc_);
    if (!marks) {
        doc.appendText(run, styleNo, 0, newParagraph, link);
        return;
    }
    doc.appendItem(ItemKind::Text, styleNo, 0, newParagraph);
    doc.setLastLink(link);
    applyMarks(doc);  // on the first item, when the run takes several
    doc.extendLastText(run);
}

Item& DocumentBuilder::appendOtherItem(Sink& sink, ItemKind kind, int styleNo, int32_t payload) {
    bool newParagraph = openParagraph(sink);
    sink.doc->appendItem(kind, styleNo, 0, newParagraph, payload);
    applyMarks(*sink.doc);
    return sink.doc->items.back();
}

void DocumentBuilder::endParagraph(Sink& sink) {
    if (!sink.paraOpen || sink.doc->items.size() == sink.paraFirst) {
        openParagraph(sink);
        if (sink.doc->items.size() == sink.paraFirst) appendTextItem(sink, {}, currentTextStyle());
    }
    sink.doc->setParagraphStyle(sink.paraFirst, styles_.paraStyleOf(top()));
    sink.paraOpen = false;
}

void DocumentBuilder::endParagraphWithText(Sink& sink) {
    if (sink.paraOpen && sink.doc->items.size() > sink.paraFirst) endParagraph(sink);
}

void DocumentBuilder::addListMarker(Sink& sink) {
    std::optional<ListMarker> marker = lists_.nextMarker(top().para(), styles_);
    if (!marker || !markers_.take()) return;
    Document& doc = *sink.doc;
    if (&doc == mainDoc_) growTowardsForecast(doc.markers, mainMarkersBefore_);
    doc.appendMarker(marker->info, marker->text, currentTextStyle(), 0, true);
    applyMarks(doc);
}

// ---- Tables -----------------------------------------------------------------------------------

void DocumentBuilder::ensureCell(TableFrame& frame, int depth) {
    Table& table = frame.owner->tables[size_t(frame.tableIndex)];
    if (!frame.rowOpen) {
        // Rows usually have as many cells as their definition (or the row before) describes;
        // room for exactly those saves the spare capacity of a doubling vector in every row.
        table.rows.emplace_back().cells.reserve(rows_.at(depth).cells.size());
        cells_.take();
        frame.rowOpen = true;
        frame.cell = 0;
    }
    TableRow& row = table.rows.back();
    while (row.cells.size() <= frame.cell) {
        cells_.take();
        TableCell cell;
        cell.content = std::make_unique<Document>();
        cell.borders.fill(CellBorder{CellBorderKind::None});
        row.cells.push_back(std::move(cell));
    }
    Document* doc = row.cells[frame.cell].content.get();
    if (frame.cellSink.doc != doc) frame.cellSink = Sink{doc};
}

DocumentBuilder::Sink& DocumentBuilder::outerSink(Story& story) {
    return story.frames.empty() ? story.base : story.frames.back().cellSink;
}

void DocumentBuilder::openTable(Story& story) {
    if (!story.frames.empty()) ensureCell(story.frames.back(), int(story.frames.size()));
    Sink& parent = outerSink(story);
    endParagraphWithText(parent);
    parent.paraOpen = false;
    Document& doc = *parent.doc;
    doc.tables.emplace_back();
    doc.appendItem(ItemKind::Table, -1, 0, true, int32_t(doc.tables.size() - 1));
    applyMarks(doc);
    TableFrame frame;
    frame.owner = &doc;
    frame.tableIndex = int(doc.tables.size() - 1);
    story.frames.push_back(std::move(frame));
}

CellBorder DocumentBuilder::cellBorder(const BorderDef& def) const {
    const int width = def.kind == CellBorderKind::Hairline ? 1 : std::clamp(twipsToPx(def.widthTwips), 1, 255);
    return {def.kind, uint8_t(width), styles_.colorAt(def.color, Color::fromSystem(SystemColor::WindowText))};
}

void DocumentBuilder::finishRow(TableFrame& frame, int depth) {
    if (!frame.rowOpen) return;
    Table& table = frame.owner->tables[size_t(frame.tableIndex)];
    TableRow& row = table.rows.back();
    const RowDef& def = rows_.at(depth);
    row.leftPx = twipsToPx(def.leftTwips);
    row.heightPx = twipsToPx(std::abs(int64_t(def.heightTwips)));
    const bool firstRow = table.rows.size() == 1;
    if (!firstRow)
        for (size_t i = 0; i < frame.bottomFromRow.size(); ++i)
            if (frame.bottomFromRow[i]) table.rows.end()[-2].cells[i].borders[kCellBottom] = cellBorder(def.borders[kRowInsideH]);
    frame.bottomFromRow.assign(row.cells.size(), false);
    int left = def.leftTwips;
    for (size_t i = 0; i < row.cells.size(); ++i) {
        static const CellDef kNone;
        const CellDef& cellDef = i < def.cells.size() ? def.cells[i] : kNone;
        TableCell& cell = row.cells[i];
        if (i < def.cells.size()) {
            cell.widthPx = std::max(0, twipsToPx(int64_t(cellDef.rightTwips) - left));
            left = cellDef.rightTwips;
        }
        // A side the cell leaves out is the row's: its outer border at the table's edges, its
        // inside ones between cells.
        const int rowSide[4] = {i == 0 ? kCellLeft : kRowInsideV, firstRow ? kCellTop : kRowInsideH,
                                i + 1 == row.cells.size() ? kCellRight : kRowInsideV, kCellBottom};
        for (int side = 0; side < 4; ++side) {
            const BorderDef& own = cellDef.borders[size_t(side)];
            cell.borders[size_t(side)] = cellBorder(own.given ? own : def.borders[size_t(rowSide[side])]);
            const int pad = cellDef.padding.at(side) >= 0 ? cellDef.padding.at(side) : def.padding.at(side);
            const bool across = side == kCellLeft || side == kCellRight;
            const int gap = across ? def.gapTwips : 0;  // \trgaph sets the sides only; top and bottom default to none
            const int twips = pad >= 0 ? pad : gap;
            cell.paddingPx[size_t(side)] = twips >= 0 ? std::min(twipsToPx(twips), 1000) : -1;
        }
        frame.bottomFromRow[i] = !cellDef.borders[kCellBottom].given;
        if (i >= def.cells.size()) continue;
        if (cellDef.background) cell.background = styles_.colorAt(cellDef.background, Color::none());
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

void DocumentBuilder::closeTable(Story& story) {
    TableFrame& frame = story.frames.back();
    if (frame.cellSink.doc && frame.cellSink.paraOpen) endParagraph(frame.cellSink);
    finishRow(frame, int(story.frames.size()));
    story.frames.pop_back();
}

DocumentBuilder::Sink& DocumentBuilder::sinkAtDepth(Story& story, int depth) {
    depth = std::clamp(depth, 0, story.maxTableDepth());
    while (int(story.frames.size()) > depth) closeTable(story);
    while (int(story.frames.size()) < depth) openTable(story);
    if (story.frames.empty()) return story.base;
    TableFrame& frame = story.frames.back();
    ensureCell(frame, depth);
    return frame.cellSink;
}

int DocumentBuilder::tableDepthOf(const Story& story) const {
    const int depth = std::max(groups_.back().para().tableDepth, story.rowDefined ? 1 : 0);
    return tablesOff() ? 0 : std::clamp(depth, 0, story.maxTableDepth());
}

void DocumentBuilder::defineRow() { stories_[size_t(top().story)]->rowDefined = true; }

DocumentBuilder::Sink& DocumentBuilder::prepareSink() {
    Story& story = *stories_[size_t(top().story)];
    return sinkAtDepth(story, tableDepthOf(story));
}

void DocumentBuilder::endCell(int depth) {
    if (settings_.ignoreTables) {
        endParagraph();
        return;
    }
    Story& story = *stories_[size_t(top().story)];
    if (tablesOff() || story.maxTableDepth() < 1) {  // past the cells a document may hold: a cell with text ends a paragraph
        endParagraphWithText(prepareSink());
        return;
    }
    depth = std::clamp(depth, 1, story.maxTableDepth());
    // A \cell ending a paragraph that was not marked as in a table makes that paragraph the cell's
    // text, as word processors read it; the paragraph's text runs move into the cell.
    std::u16string adopted;
    std::vector<Item> adoptedItems;
    if (int(story.frames.size()) < depth) {
        Sink& outer = outerSink(story);
        if (outer.doc && outer.paraOpen && outer.doc->items.size() > outer.paraFirst) {
            Document& doc = *outer.doc;
            bool movable = true;
            for (size_t i = outer.paraFirst; i < doc.items.size() && movable; ++i) {
                const Item& item = doc.items[i];
                movable = item.kind == ItemKind::Text && doc.checkpointOn(i) < 0 && doc.linkOn(i) < 0;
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

void DocumentBuilder::endRow(int depth) {
    if (tablesOff()) return;
    Story& story = *stories_[size_t(top().story)];
    if (story.maxTableDepth() < 1) return;
    depth = std::clamp(depth, 1, story.maxTableDepth());
    if (depth == 1) story.rowDefined = false;
    if (int(story.frames.size()) < depth) return;  // a row end with no row: nothing to end
    while (int(story.frames.size()) > depth) closeTable(story);
    finishRow(story.frames.back(), depth);
}

// ---- Pictures and notes -----------------------------------------------------------------------

void DocumentBuilder::addPicture(Picture picture) {
    Sink& sink = prepareSink();
    Document& doc = *sink.doc;
    // The reader's stand-ins are all alike: they share one entry, and their items pack as equal ones do.
    const bool standIn = showsInvalidPicture(picture);
    if (standIn) {
        if (!standIns_.take()) return;
    }
    int32_t payload = standIn ? sink.invalidPicture : -1;
    if (payload < 0) {
        if (&doc == mainDoc_) growTowardsForecast(doc.pictures, mainPicturesBefore_);
        doc.pictures.push_back(std::move(picture));
        payload = int32_t(doc.pictures.size() - 1);
        if (showsInvalidPicture(doc.pictures.back())) sink.invalidPicture = payload;
    }
    appendOtherItem(sink, ItemKind::Picture, -1, payload);
    doc.setLastLink(docLink(sink));
}

int DocumentBuilder::beginNote() {
    // The note's document lies one below the one holding its reference.
    const Story& outer = *stories_[size_t(top().story)];
    const int depth = outer.depth + tableDepthOf(outer) + 1;
    if (depth > kMaxNesting || !notes_.take()) return -1;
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
    stories_.back()->depth = depth;
    return int(stories_.size() - 1);
}

void DocumentBuilder::markNoteAsEndnote() {
    if (noteOwner_ && noteBeingRead_ >= 0 && size_t(noteBeingRead_) < noteOwner_->notes.size())
        noteOwner_->notes[size_t(noteBeingRead_)].kind = NoteKind::Endnote;
}

void DocumentBuilder::finishStory(Story& story) {
    while (!story.frames.empty()) closeTable(story);
    endParagraphWithText(story.base);
    story.base.paraOpen = false;
}

void DocumentBuilder::endStory(int story) {
    finishStory(*stories_[size_t(story)]);
    stories_.pop_back();
}

void DocumentBuilder::finish() {
    for (size_t i = stories_.size(); i-- > 0;) finishStory(*stories_[i]);
    if (hasPendingCheckpoint_) {
        mainDoc_->trailingCheckpoint = int(mainDoc_->checkpoints.size());
        mainDoc_->checkpoints.push_back(std::move(pendingCheckpoint_));
        hasPendingCheckpoint_ = false;
    }
}

}  // namespace jov::richtext::rtf
