// Which UTF-16 units may not begin a line or a caret stop: the second half of a surrogate pair and
// combining marks (Vietnamese tone marks written as separate code points among them), which belong
// to the character before them.
#pragma once
#include <cstddef>
#include <string_view>

namespace jov::richtext {

constexpr bool isCombiningMark(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}
constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when text[i] continues the cluster that text[i - 1] belongs to.
inline bool isClusterContinuation(std::u16string_view text, size_t i) {
    if (i == 0 || i >= text.size()) return false;
    char16_t c = text[i];
    if (isCombiningMark(c)) return true;
    return isLowSurrogate(c) && isHighSurrogate(text[i - 1]);
}

// The nearest cluster boundary at or before `i` / at or after `i`.
inline size_t clusterStartAtOrBefore(std::u16string_view text, size_t i) {
    while (i > 0 && isClusterContinuation(text, i)) --i;
    return i;
}
inline size_t clusterEndAtOrAfter(std::u16string_view text, size_t i) {
    while (i < text.size() && isClusterContinuation(text, i)) ++i;
    return i;
}

}  // namespace jov::richtext
