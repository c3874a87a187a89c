// Which characters make up words for double-click selection, word snapping and Ctrl+arrow moves:
// letters (Latin with all its Vietnamese extensions, Greek, Cyrillic, Hebrew, Arabic, the CJK and
// Hangul blocks and the rest of the letter-heavy blocks), digits, combining marks and both halves
// of surrogate pairs. Everything else (spaces, punctuation, symbols, objects) separates words.
#pragma once
#include "richtext/document/text_clusters.h"

namespace jov::richtext {

constexpr bool isWordChar(char16_t c) {
    if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (c < 0x100) return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c <= 0x02AF) return true;                      // Latin Extended-A/B, IPA (ơ, ư, đ)
    if (c <= 0x02FF) return false;                     // spacing modifier letters
    if (isCombiningMark(c)) return c != 0x200D;
    if (c >= 0x0370 && c <= 0x03FF) return c != 0x037E && c != 0x0387;  // Greek
    if (c >= 0x0400 && c <= 0x052F) return c != 0x0482;  // Cyrillic
    if (c >= 0x0530 && c <= 0x058F) return c < 0x0559 || c > 0x055F;  // Armenian
    if (c >= 0x05D0 && c <= 0x05F2) return true;       // Hebrew letters
    if (c >= 0x0620 && c <= 0x064A) return true;       // Arabic letters
    if (c >= 0x0660 && c <= 0x0669) return true;       // Arabic-Indic digits
    if (c >= 0x0900 && c <= 0x0DFF) return true;       // Indic scripts
    if (c >= 0x0E00 && c <= 0x0E7F) return c != 0x0E3F;  // Thai
    if (c >= 0x1E00 && c <= 0x1EFF) return true;       // Latin Extended Additional: ạ ả ấ ầ ẩ ẫ ậ ...
    if (c >= 0x1F00 && c <= 0x1FFF) return true;       // Greek Extended
    if (c >= 0x3040 && c <= 0x30FF) return true;       // Kana
    if (c >= 0x3400 && c <= 0x9FFF) return true;       // CJK ideographs
    if (c >= 0xAC00 && c <= 0xD7AF) return true;       // Hangul
    if (c >= 0xD800 && c <= 0xDFFF) return true;       // supplementary characters
    if (c >= 0xF900 && c <= 0xFAFF) return true;       // CJK compatibility
    if (c >= 0xFF10 && c <= 0xFF19) return true;       // full-width digits
    if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return true;
    return false;
}

}  // namespace jov::richtext
