// Canonical composition beyond Vietnamese: the order of marks, blocked marks, scripts whose
// composites join two starters, what must keep its code points, and hostile runs of marks.
#include "richtext/encoding/canonical_composition.h"

#include <gtest/gtest.h>

namespace jov::richtext {
namespace {

TEST(CanonicalComposition, ComposesAsUnicodeNormalisationFormC) {
    const struct {
        std::u16string text;
        std::u16string composed;
        const char* point;
    } kCases[] = {
        {u"plain ASCII, Latin-1 \u00E9 and \u1EC7", u"plain ASCII, Latin-1 \u00E9 and \u1EC7", "nothing to compose"},
        {u"a\u0301\u0323", u"\u1EA1\u0301", "the dot below (class 220) composes first; the acute has no form after it"},
        {u"\u00C2\u0301", u"\u1EA4", "a precomposed letter takes a further mark"},
        {u"a\u0305\u0301", u"a\u0305\u0301", "a mark of the same class between letter and acute blocks it"},
        {u"a\u031B\u0301", u"\u00E1\u031B", "a mark of a lower class does not block, and goes first"},
        {u"\u1100\u1161\u11A8", u"\uAC01", "Hangul jamo compose by arithmetic, two starters included"},
        {u"\u0B47\u0B3E", u"\u0B4B", "an Oriya vowel sign composes with the starter before it"},
        {u"e\U0001D167\u0301", u"\u00E9\U0001D167", "a mark outside the BMP keeps its surrogate pair"},
        {u"\u2126 \u212B \uF900 \u0958", u"\u2126 \u212B \uF900 \u0958", "singletons and exclusions alone stay"},
        {u"\u0301x", u"\u0301x", "a mark without a base"},
        // Singletons go to their ideograph once a mark follows: both ends of the supplement's run,
        // targets in planes 0 and 2, and one of the few BMP ideographs that map beyond it.
        {u"\U0002F800\u0301 \U0002F803\u0323", u"\u4E3D\u0301 \U00020122\u0323", "the supplement's first entries"},
        {u"\U0002FA1C\u0301 \U0002FA1D\u0301", u"\u9F3B\u0301 \U0002A600\u0301", "the supplement's last entries"},
        {u"\uFA6C\u0301 \U0002FA1E\u0301", u"\U000242EE\u0301 \U0002FA1E\u0301", "around the supplement"},
    };
    for (const auto& c : kCases) {
        std::u16string text = c.text;
        composeCanonical(text);
        EXPECT_EQ(text, c.composed) << c.point;
    }
}

TEST(CanonicalComposition, ComposesFromTheBaseBeforeTheStartGiven) {
    std::u16string text = u"e\u0301 a\u0301";
    composeCanonical(text, 4);
    EXPECT_EQ(text, u"e\u0301 \u00E1");  // the sequence before the base is left as it was
}

TEST(CanonicalComposition, LongRunsOfMarksComposeInBoundedPieces) {
    // Alternating classes would make one long sequence's reordering quadratic; pieces of 30 marks
    // keep it linear, and each piece still composes onto nothing but its own base.
    std::u16string text = u"a";
    for (int i = 0; i < 100000; ++i) text += i % 2 ? u'\u0301' : u'\u0323';
    composeCanonical(text);
    ASSERT_EQ(text.size(), 100000u);  // a + the first dot below became one letter
    EXPECT_EQ(text[0], u'\u1EA1');
    EXPECT_EQ(text[1], u'\u0323');  // the first piece's marks, in canonical order
}

TEST(CanonicalComposition, LeadingMarks) {
    EXPECT_EQ(leadingMarksLength(u"\u0301\u0323x\u0301"), 2u);
    EXPECT_EQ(leadingMarksLength(u"\U0001D167b"), 2u);
    EXPECT_EQ(leadingMarksLength(u"x\u0301"), 0u);
    EXPECT_EQ(leadingMarksLength(u""), 0u);
}

}  // namespace
}  // namespace jov::richtext
