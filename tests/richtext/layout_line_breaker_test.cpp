// The greedy line breaker alone, without a document: every unit advances 10 px, '#' stands for an
// object alone on its line (table, rule), '@' for one inline (picture), and tabs go to the next
// multiple of 40 px. Lines are shown joined by '|'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/layout/line_breaker.h"

namespace jov::richtext {
namespace {

// Hands the breaker each returned end as the next start, so the loop relies on every call moving
// on by at least one unit. `units` and `block` match `text` index for index, which lets each line
// be cut from the original string with '#' and '@' still visible.
std::u16string brokenLines(std::u16string_view text, int width) {
    std::u16string units;
    std::vector<bool> block;
    for (char16_t c : text) {
        // Both marks become the same object character; only `block` still tells a lone object from
        // an inline one.
        units += c == u'#' || c == u'@' ? kObjectChar : c;
        block.push_back(c == u'#');
    }
    const std::vector<int> advances(units.size(), 10);
    // The distance to the next stop strictly after x: 10 gives 40 - 10 = 30, and 40 gives 80 - 40
    // = 40, so a tab on a stop still has width.
    const auto tabWidth = [](int x) { return (x / 40 + 1) * 40 - x; };
    const auto isBlock = [&](size_t unit) { return bool(block[unit]); };
    std::u16string lines;
    for (size_t start = 0; start < units.size();) {
        const size_t end = greedyLineEnd(units, advances.data(), start, width, tabWidth, isBlock);
        if (start > 0) lines += u'|';
        lines += text.substr(start, end - start);
        start = end;
    }
    return lines;
}

// In the row where a tab allows a break, "a" ends at 10, the tab at 40 and "b" at 50; "c" would
// reach 60, so the break goes back to just after the tab.
TEST(GreedyLineBreaker, BreaksByTheTable) {
    struct Case {
        const char* note;
        std::u16string text;
        int width;
        std::u16string lines;
    } const cases[] = {
        {"fits", u"ab cd", 50, u"ab cd"},
        {"breaks after the space before the word that overflows", u"aa bb cc", 50, u"aa bb |cc"},
        {"a full line is not broken", u"abcde", 50, u"abcde"},
        {"spaces hang past the edge", u"abcde   fg", 50, u"abcde   |fg"},
        {"leading spaces", u"  abcdefg", 50, u"  |abcde|fg"},
        {"after a hyphen", u"ab-cdef", 50, u"ab-|cdef"},
        {"a word longer than a line breaks by units", u"abcdefghijkl", 50, u"abcde|fghij|kl"},
        {"a line holds at least one unit", u"abc", 5, u"a|b|c"},
        {"combining marks stay with their letter", u"abcde\u0301f", 50, u"abcd|e\u0301f"},
        {"a surrogate pair stays whole", u"abcd\U0001F600", 50, u"abcd|\U0001F600"},
        {"before and after an inline object", u"abc@def", 35, u"abc|@|def"},
        {"an inline object that fits", u"ab@cd", 30, u"ab@|cd"},
        {"a block object stands alone", u"ab#cd", 100, u"ab|#|cd"},
        {"a tab goes to the next stop and allows a break", u"a\tbc", 50, u"a\t|bc"},
        {"a tab that fits", u"a\tb", 50, u"a\tb"},
        {"empty width still moves on", u"ab", 0, u"a|b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brokenLines(c.text, c.width), c.lines) << c.note;
    }
}

}  // namespace
}  // namespace jov::richtext
