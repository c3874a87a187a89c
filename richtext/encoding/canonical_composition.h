// Canonical composition of text read from documents. Windows decodes some code pages (1258
// Vietnamese above all) to base letters followed by combining marks; GDI, and Wine's GDI the more,
// draws such a sequence with the marks lost or misplaced, where the precomposed letter draws
// right, and other programs' search does not match it against the precomposed word. Composing
// gives each base character with the marks after it its NFC form: "a" U+0302 U+0301 becomes "ấ".
//
// Only sequences that hold a mark (or a character that composes with the one before it) change.
// A character standing alone keeps its code point, even one that NFC would replace: code pages 932
// and 949 decode to compatibility ideographs on purpose, and the ohm sign stays an ohm sign.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace jov::richtext {

// Composes the sequences that hold a mark at or after `from`; a sequence begins at its base
// character, which may lie before `from`. Marks without a composed form with their base stay, in
// canonical order. Runs of more than 30 marks are composed in pieces, as Unicode's stream-safe
// format cuts them, which keeps the work linear on any input.
void composeCanonical(std::u16string& text, size_t from = 0);

// How many units at the start of `text` are marks that belong to a base character before it.
size_t leadingMarksLength(std::u16string_view text);

}  // namespace jov::richtext
