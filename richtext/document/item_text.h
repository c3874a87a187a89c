// Safe access to an item's text and its length in caret positions: text items and note
// references count their UTF-16 units, every other item counts 1 (positions 0 before it, 1 after).
// Items whose text range lies outside the document's buffer read as empty.
#pragma once
#include <algorithm>
#include <string_view>

#include "richtext/document/document.h"

namespace jov::richtext {

inline bool hasText(const Item& item) {
    return item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference;
}

inline std::u16string_view itemText(const Document& document, const Item& item) {
    if (!hasText(item) || item.textStart > document.text.size()) return {};
    size_t length = std::min<size_t>(item.textLength, document.text.size() - item.textStart);
    return std::u16string_view(document.text).substr(item.textStart, length);
}

inline uint32_t itemLength(const Document& document, const Item& item) {
    return hasText(item) ? uint32_t(itemText(document, item).size()) : 1u;
}

}  // namespace jov::richtext
