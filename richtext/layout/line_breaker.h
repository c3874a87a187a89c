// The greedy line breaker, over a paragraph's units (UTF-16 text, kObjectChar for each object)
// and their advances: where the line that starts at a unit ends when it may be `available` pixels
// wide. A line may break after spaces (they hang past the edge and never force a break), after a
// hyphen or a tab, and before and after an object; a break at the line's start is none. A word
// longer than the line breaks between clusters, never inside one, and a line holds at least one
// cluster. A block object (table, rule) stands alone on its line.
#pragma once
#include <cstddef>
#include <string_view>

#include "richtext/document/text_clusters.h"

namespace jov::richtext {

constexpr char16_t kObjectChar = 0xFFFC;

// `tabWidth(x)`: the width of a tab that starts x pixels into the line. `isBlock(unit)`: whether
// the object at that unit stands alone on its line. Returns the unit after the line's last.
template <typename TabWidth, typename IsBlock>
size_t greedyLineEnd(std::u16string_view units, const int* advances, size_t start, int available,
                     const TabWidth& tabWidth, const IsBlock& isBlock) {
    const size_t n = units.size();
    if (units[start] == kObjectChar && isBlock(start)) return start + 1;
    int x = 0;
    size_t lastBreak = 0;  // 0: none (a break at the line start is no break)
    size_t j = start;
    auto noteBreak = [&](size_t at) {
        if (at > start && !isClusterContinuation(units, at)) lastBreak = at;
    };
    for (; j < n; ++j) {
        const char16_t c = units[j];
        if (c == kObjectChar && isBlock(j)) return j;
        const int w = c == u'\t' ? tabWidth(x) : advances[j];
        if (c == u' ') {
            x += w;
            noteBreak(j + 1);
            continue;
        }
        if (x + w > available && j > start) break;
        if (c == kObjectChar) noteBreak(j);
        x += w;
        if (c == u'-' || c == u'\t' || c == kObjectChar) noteBreak(j + 1);
    }
    if (j == n) return n;
    if (lastBreak) return lastBreak;
    const size_t end = clusterStartAtOrBefore(units, j);
    return end > start ? end : clusterEndAtOrAfter(units, start + 1);
}

}  // namespace jov::richtext
