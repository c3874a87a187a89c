// The building of the document the reader fills: paragraphs and their runs, the marks waiting for
// the next item (a bookmark, a page break), tables with their rows and cells, and notes, each note a
// story of its own. Text and structure go to the document of the current group's story at the
// table depth of its paragraph format; the styles come from the current group's formats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/rtf/rtf_input_share.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/rtf/rtf_lists.h"
#include "richtext/rtf/rtf_styles.h"
#include "richtext/rtf/rtf_tables.h"

namespace jov::richtext::rtf {

class DocumentBuilder {
public:
    // `groups` is the reader's stack of group states: the top one gives the story, the table depth
    // and the formats of what is added; `rows` the definitions of the rows it finishes.
    DocumentBuilder(Document& document, const ReadSettings& settings, StyleMapper& styles, ListTable& lists,
                    const RowDefinitions& rows, std::vector<GroupState>& groups);
    ~DocumentBuilder();

    // Before reading `inputSize` bytes; as they are read, `setInputRead` tells how far, which
    // forecasts how many items the main document will hold.
    void begin(size_t inputSize);
    void setInputRead(size_t offset) { inputRead_ = offset; }

    // Text: `run` (emptied) joins the current paragraph; a run of a style of its own.
    void placeRun(std::u16string& run);
    void appendRun(std::u16string_view run, TextStyle wanted);
    void endParagraph();
    void endParagraphWithText() { endParagraphWithText(prepareSink()); }  // unless it has no items yet
    void pageBreak();  // \page: in the main story's body only

    // Marks for the next item.
    bool hasPendingCheckpoint() const { return hasPendingCheckpoint_; }
    void setPendingCheckpoint(std::u16string name);
    int addLink(std::u16string target);  // the reader's link number
    // Forgets the reader's links whose groups have closed; their numbers are given again. (A group
    // inside a link may be outside any, as a note is: what it holds tells nothing of the links open.)
    void dropClosedLinks();

    // Tables.
    void defineRow();  // \trowd of a top-level row: its cells follow, \intbl or not
    void endCell(int depth);
    void endRow(int depth);

    void addPicture(Picture picture);

    // Notes: beginNote starts the note's story and returns its number, or -1 when the note would
    // nest deeper than documents do; endStory finishes it when its group closes.
    int beginNote();
    void endStory(int story);
    void markNoteAsEndnote();
    int noteCount() const { return footnoteCount_; }

    void finish();

private:
    struct Sink;
    struct TableFrame;
    struct Story;

    GroupState& top() { return groups_.back(); }
    int currentTextStyle() { return styles_.textStyleOf(top()); }
    bool tablesOff() const { return settings_.ignoreTables || cells_.exhausted(); }
    int tableDepthOf(const Story& story) const;

    Sink& prepareSink();
    Sink& sinkAtDepth(Story& story, int depth);
    Sink& outerSink(Story& story);
    void ensureCell(TableFrame& frame, int depth);
    void openTable(Story& story);
    void closeTable(Story& story);
    void finishRow(TableFrame& frame, int depth);
    CellBorder cellBorder(const BorderDef& def) const;
    void finishStory(Story& story);
    bool openParagraph(Sink& sink);  // true when the next item starts the paragraph
    void endParagraph(Sink& sink);
    void endParagraphWithText(Sink& sink);  // ends it unless it has no items yet
    void joinLeadingMarks(Sink& sink, std::u16string& run);
    template <typename Entries>
    void growTowardsForecast(Entries& entries, size_t before) const;
    void appendTextItem(Sink& sink, std::u16string_view run, int styleNo);
    Item& appendOtherItem(Sink& sink, ItemKind kind, int styleNo, int32_t payload);
    void applyMarks(Document& doc);  // on the item just appended
    int docLink(Sink& sink);
    void addListMarker(Sink& sink);

    const ReadSettings& settings_;
    StyleMapper& styles_;
    ListTable& lists_;
    const RowDefinitions& rows_;
    std::vector<GroupState>& groups_;
    Document* mainDoc_;

    size_t inputSize_ = 0;
    size_t inputRead_ = 0;
    // What the document may still add: table cells and rows, list markers, notes, bookmarks,
    // pictures that cannot be shown.
    InputShare cells_, markers_, notes_, checkpoints_, standIns_;
    size_t mainMarkersBefore_ = 0;
    size_t mainPicturesBefore_ = 0;

    std::vector<std::unique_ptr<Story>> stories_;
    // The links of the groups open, by the reader's link number; a serial tells a number given again.
    struct ReaderLink {
        std::u16string target;  // until a document shows the link: then it moves there
        uint32_t serial = 0;
        size_t groupDepth = 0;  // of the group that made it
        Document* shownIn = nullptr;  // documents live as long as the reading
        size_t shownAt = 0;
    };
    std::vector<ReaderLink> links_;
    uint32_t linkSerial_ = 0;
    int footnoteCount_ = 0;
    int noteBeingRead_ = -1;  // notes index of the last note begun, for \ftnalt
    Document* noteOwner_ = nullptr;

    bool pendingPageBreak_ = false;
    std::u16string pendingCheckpoint_;
    bool hasPendingCheckpoint_ = false;
};

}  // namespace jov::richtext::rtf
