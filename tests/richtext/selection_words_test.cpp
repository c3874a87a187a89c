// Word and paragraph boundaries and caret stepping over a document's items.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "richtext/selection/text_walk.h"
#include "richtext/selection/word_chars.h"

namespace jov::richtext {
namespace {

TEST(WordChars, LettersDigitsAndMarksMakeWords) {
    const struct {
        char16_t c;
        bool word;
    } cases[] = {
        {u'a', true},    {u'Z', true},    {u'7', true},    {u' ', false},   {u'-', false},   {u'.', false},
        {u'\t', false},  {0x00A0, false}, {0x00E9, true},  {0x00D7, false}, {0x01A1, true} /* ơ */,
        {0x01B0, true} /* ư */, {0x0111, true} /* đ */, {0x1EC7, true} /* ệ */, {0x1EA1, true} /* ạ */,
        {0x0301, true} /* combining acute */, {0x0323, true} /* combining dot below */,
        {0x0416, true} /* Ж */, {0x4E2D, true} /* 中 */, {0xFFFC, false}, {0x201C, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWordChar(c.c), c.word) << int(c.c);
}

class TextWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // Item 0-1: one paragraph whose word "Vi|ệt" spans two runs; item 2: a picture; item 3: "x".
        doc.appendText(u"Tiếng Vi", 0, 0, true);
        doc.appendText(u"e\u0302\u0323t nam.", 1, 0, false);
        doc.pictures.push_back({PictureFormat::Png, {}, 10, 10});
        doc.appendItem(ItemKind::Picture, -1, 0, false, 0);
        doc.appendText(u"x", 0, 0, false);
        doc.appendText(u"next para", 0, 0, true);
    }
    Document doc;
};

TEST_F(TextWalk, WordAroundFollowsWordsAcrossRunsAndKeepsMarks) {
    const struct {
        const char* note;
        TextPos at;
        TextPos start, end;
    } cases[] = {
        {"in the first word, precomposed letters count", {0, 2}, {0, 0}, {0, 5}},
        {"at the end of a word: that word", {0, 5}, {0, 0}, {0, 5}},
        {"a word split over two runs with combining marks", {0, 7}, {0, 6}, {1, 4}},
        {"from the second run's side", {1, 1}, {0, 6}, {1, 4}},
        {"between a word and a full stop: the word", {1, 8}, {1, 5}, {1, 8}},
        {"the picture is taken whole", {2, 0}, {2, 0}, {2, 1}},
    };
    for (const auto& c : cases) {
        DocRange word = wordAround(doc, c.at);
        EXPECT_EQ(word.start, c.start) << c.note;
        EXPECT_EQ(word.end, c.end) << c.note;
    }
}

TEST_F(TextWalk, StepsOverClustersObjectsAndParagraphBreaks) {
    EXPECT_EQ(nextStop(doc, {1, 0}), (TextPos{1, 3}));  // e with two combining marks is one step
    EXPECT_EQ(previousStop(doc, {1, 3}), (TextPos{1, 0}));
    EXPECT_EQ(nextStop(doc, {1, 9}), (TextPos{2, 1}));  // over the picture
    EXPECT_EQ(nextStop(doc, {3, 1}), (TextPos{4, 0}));  // into the next paragraph
    EXPECT_EQ(previousStop(doc, {4, 0}), (TextPos{3, 1}));
    EXPECT_EQ(nextStop(doc, documentEnd(doc)), documentEnd(doc));
    EXPECT_EQ(previousStop(doc, {0, 0}), (TextPos{0, 0}));
}

TEST_F(TextWalk, CtrlArrowsJumpToWordStarts) {
    EXPECT_EQ(nextWordStart(doc, {0, 0}), (TextPos{0, 6}));
    EXPECT_EQ(nextWordStart(doc, {0, 6}), (TextPos{1, 5}));   // over "Việt" and the space: "nam"
    EXPECT_EQ(nextWordStart(doc, {1, 5}), (TextPos{1, 8}));   // "nam" then the full stop
    EXPECT_EQ(previousWordStart(doc, {1, 5}), (TextPos{0, 6}));
    EXPECT_EQ(previousWordStart(doc, {0, 3}), (TextPos{0, 0}));
    EXPECT_EQ(previousWordStart(doc, {4, 0}), (TextPos{3, 1}));  // to the previous paragraph's end
}

TEST_F(TextWalk, SnappingBoundariesOnlyMoveInsideWords) {
    EXPECT_EQ(wordEndAtOrAfter(doc, {0, 7}), (TextPos{1, 4}));
    EXPECT_EQ(wordStartAtOrBefore(doc, {1, 3}), (TextPos{0, 6}));
    EXPECT_EQ(wordEndAtOrAfter(doc, {0, 5}), (TextPos{0, 5}));  // already at a boundary
    EXPECT_TRUE(insideWord(doc, {0, 7}));
    EXPECT_FALSE(insideWord(doc, {0, 5}));  // before the space
}

TEST_F(TextWalk, ParagraphAroundSpansAllItsItems) {
    DocRange paragraph = paragraphAround(doc, {1, 2});
    EXPECT_EQ(paragraph.start, (TextPos{0, 0}));
    EXPECT_EQ(paragraph.end, (TextPos{3, 1}));
    EXPECT_EQ(paragraphAround(doc, {4, 3}).end, (TextPos{4, 9}));
}

TEST(TextWalkEmpty, EmptyDocumentsAndListMarkersAreHarmless) {
    Document empty;
    EXPECT_EQ(nextStop(empty, {5, 5}), (TextPos{}));
    EXPECT_TRUE(wordAround(empty, {}).empty());
    Document list;
    list.appendMarker({0, 0, 1}, u"1.", 0, 0, true);
    list.appendText(u"ab", 0, 0, false);
    EXPECT_EQ(documentStart(list), (TextPos{1, 0}));  // the marker is no caret stop
    EXPECT_EQ(previousStop(list, {1, 0}), (TextPos{0, 0}));
}

}  // namespace
}  // namespace jov::richtext
