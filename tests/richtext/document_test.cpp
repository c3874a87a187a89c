// The document's own bookkeeping: checkpoints kept beside the items, by item index, text longer
// than an item holds, however it comes in, list markers' text kept with the rest, and runs of
// alike empty paragraphs through reading and copying (the list itself: item_list_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>

#include "richtext/document/document.h"
#include "richtext/document/text_clusters.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rvf/rvf_reader.h"
#include "richtext/rvf/rvf_writer.h"
#include "richtext/rtf/rtf_writer.h"
#include "rtf_reader_fixture.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

std::vector<int> checkpointsOf(const Document& doc) {
    std::vector<int> found;
    for (size_t i = 0; i < doc.items.size(); ++i) found.push_back(doc.checkpointOn(i));
    return found;
}

TEST(DocumentCheckpoints, SetInAnyOrderReplacedAndTakenAway) {
    Document doc;
    for (int i = 0; i < 6; ++i) doc.appendItem(ItemKind::Break, -1, 0, true);
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

    doc.setCheckpoint(2, 0);
    doc.setCheckpoint(4, 1);
    doc.setCheckpoint(0, 2);  // before the others
    doc.setCheckpoint(3, 3);  // between two
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{2, -1, 0, 3, 1, -1}));

    doc.setCheckpoint(3, 5);   // replaces
    doc.setCheckpoint(2, -1);  // takes away
    doc.setCheckpoint(5, -1);  // nothing to take away
    EXPECT_EQ(checkpointsOf(doc), (std::vector<int>{2, -1, -1, 5, 1, -1}));
    EXPECT_EQ(doc.checkpointOn(100), -1);

    doc.clear();
    doc.appendItem(ItemKind::Break, -1, 0, true);
    EXPECT_EQ(doc.checkpointOn(0), -1);
}

// 70,000 units of one style whose cut at 65535 would fall inside a cluster: between the halves of
// a surrogate pair, or before a combining mark.
std::u16string longRun(std::u16string_view atCut) {
    std::u16string run(kMaxItemText - 1, u'a');
    run += atCut;
    run.resize(70000, u'b');
    return run;
}
const std::u16string kPairAtCut = u"\U0001F600";  // U+D83D U+DE00
const std::u16string kMarkAtCut = u"x\u0301";     // x and a combining acute: no composed form

// The document's text is `run`, in text items of one style and paragraph, none over the cap or
// beginning inside a cluster, only the first starting the paragraph.
void expectSplitRun(const Document& doc, const std::u16string& run) {
    std::u16string joined;
    for (size_t i = 0; i < doc.items.size(); ++i) {
        const Item& item = doc.items[i];
        SCOPED_TRACE("item " + std::to_string(i));
        ASSERT_EQ(item.kind, ItemKind::Text);
        EXPECT_EQ(item.startsParagraph(), i == 0);
        EXPECT_EQ(item.styleNo, doc.items[0].styleNo);
        EXPECT_EQ(doc.linkOn(i), doc.linkOn(0));
        EXPECT_LE(item.textLength, kMaxItemText);
        EXPECT_GT(item.textLength, 0u);
        EXPECT_FALSE(isClusterContinuation(run, joined.size())) << "cut inside a cluster at " << joined.size();
        joined += doc.textOf(item);
    }
    EXPECT_GT(doc.items.size(), 1u);
    EXPECT_TRUE(joined == run);
}

TEST(DocumentLongText, SplitIntoItemsBetweenClustersHoweverItComesIn) {
    for (const std::u16string& atCut : {kPairAtCut, kMarkAtCut}) {
        const std::u16string run = longRun(atCut);
        SCOPED_TRACE(atCut == kPairAtCut ? "surrogate pair" : "combining mark");

        Document whole;
        whole.appendText(run, 1, 0, true, 0);
        expectSplitRun(whole, run);

        Document pieces;  // merged into the last item up to the cap
        for (size_t at = 0; at < run.size(); at += 999)
            pieces.appendText(std::u16string_view(run).substr(at, 999), 1, 0, at == 0, 0);
        expectSplitRun(pieces, run);

        std::string rtf = "{\\rtf1\\ansi\\uc1 ";
        for (char16_t c : run) rtf += c < 0x80 ? std::string(1, char(c)) : "\\u" + std::to_string(int16_t(c)) + "?";
        const rtf_fixture::Loaded loaded = rtf_fixture::load(rtf + "}");
        ASSERT_TRUE(loaded.result.ok());
        expectSplitRun(loaded.doc, run);
    }
}

TEST(DocumentLongText, RvfRoundTripKeepsTheText) {
    StyleSheet sheet = fixtures::writerSheet();
    Document document;
    document.appendText(longRun(kPairAtCut), fixtures::kHeading, fixtures::kLeft, true);
    document.appendText(u"tail", fixtures::kNormal, fixtures::kLeft, true);
    StringSink sink;
    writeRvf(document, DocumentRange::whole(document), sheet, sink);
    Document copy;
    ASSERT_TRUE(readRvf(sink.bytes, copy, sheet).ok());
    EXPECT_TRUE(plainText(copy, DocumentRange::whole(copy)) == plainText(document, DocumentRange::whole(document)));
    EXPECT_EQ(copy.items.size(), document.items.size());
}

// A list paragraph can take fewer than 20 bytes of RTF: a marker that repeats the one before (a
// bullet) adds no text, and every marker keeps its own text through text and copies around it.
TEST(DocumentListMarkers, RepeatedTextIsSharedAndEachMarkerShowsItsOwn) {
    StyleSheet sheet = fixtures::writerSheet();
    Document document;
    const std::u16string_view shown[] = {u"\u00B7", u"\u00B7", u"1.", u"2.", u"2.", u"", u"\u00B7"};
    for (std::u16string_view marker : shown) {
        document.appendMarker({0, 0, 1}, marker, fixtures::kNormal, fixtures::kLeft, true);
        document.appendText(u"item", fixtures::kNormal, fixtures::kLeft, false);
    }
    EXPECT_EQ(document.text.size(), size_t(7 * 4 + 1 + 2 + 2 + 1));  // the repeats add nothing
    StringSink sink;
    writeRvf(document, DocumentRange::whole(document), sheet, sink);
    Document copy;
    ASSERT_TRUE(readRvf(sink.bytes, copy, sheet).ok());
    for (const Document* doc : {&document, &copy}) {
        std::vector<std::u16string_view> markers;
        for (const Item& item : doc->items)
            if (item.kind == ItemKind::ListMarker) markers.push_back(doc->markerText(item));
        EXPECT_TRUE(std::equal(markers.begin(), markers.end(), std::begin(shown), std::end(shown)));
    }
    EXPECT_TRUE(plainText(copy, DocumentRange::whole(copy)) == plainText(document, DocumentRange::whole(document)));
}

// Bare paragraph marks read as one item a run; a mark, a page break, a style or a link between
// them parts the run where it lies, and copies write every paragraph.
TEST(DocumentItemList, EmptyParagraphRunsReadAndCopyAsEveryParagraph) {
    const std::string rtf =
        "{\\rtf1 a\\par\\par\\par\\par{\\*\\bkmkstart m}{\\*\\bkmkend m}\\par\\par\\par"
        "\\b\\par\\par\\b0\\par\\page\\par\\par{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt \\par\\par}}\\par b}";
    rtf_fixture::Loaded loaded = rtf_fixture::load(rtf);
    const Document& doc = loaded.doc;
    using rtf_fixture::utf8;
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(rtf_fixture::allText(doc), "a|||||||||||||||b");
    EXPECT_LT(doc.items.itemsHeld(), doc.items.size() * 2 / 3);
    std::vector<int> checkpoints;
    std::vector<size_t> pageBreaks;
    for (size_t i = 0; i < doc.items.size(); ++i) {
        if (doc.checkpointOn(i) >= 0) checkpoints.push_back(int(i));
        if (doc.items[i].pageBreakBefore()) pageBreaks.push_back(i);
    }
    EXPECT_EQ(checkpoints, (std::vector<int>{4}));
    EXPECT_EQ(pageBreaks, (std::vector<size_t>{10}));

    // Part of a run: from the second paragraph of the first run to the first of the bold ones.
    const DocumentRange part{{2, 0}, {8, 0}};
    EXPECT_EQ(utf8(plainText(doc, part)), "\r\n\r\n\r\n\r\n\r\n");
    StringSink partRtf;
    writeRtf(doc, part, loaded.sheet, partRtf);
    size_t marks = 0;
    for (size_t at = partRtf.bytes.find("\\par"); at != std::string::npos; at = partRtf.bytes.find("\\par", at + 4))
        marks += partRtf.bytes.compare(at, 5, "\\pard") != 0;
    EXPECT_EQ(marks, 5u);
    for (const DocumentRange& range : {DocumentRange::whole(doc), part}) {
        StringSink rvfSink;
        writeRvf(doc, range, loaded.sheet, rvfSink);
        Document copy;
        StyleSheet sheet = loaded.sheet;
        ASSERT_TRUE(readRvf(rvfSink.bytes, copy, sheet).ok());
        EXPECT_EQ(utf8(plainText(copy, DocumentRange::whole(copy))), utf8(plainText(doc, range)));
    }
    StringSink wholeRtf;
    writeRtf(doc, DocumentRange::whole(doc), loaded.sheet, wholeRtf);
    rtf_fixture::Loaded again = rtf_fixture::load(wholeRtf.bytes);
    EXPECT_EQ(rtf_fixture::allText(again.doc), rtf_fixture::allText(doc));
    EXPECT_EQ(again.doc.items.size(), doc.items.size());
}

}  // namespace
}  // namespace jov::richtext
