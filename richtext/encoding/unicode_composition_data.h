// The Unicode data behind canonical composition, generated from the Unicode character database
// (scripts/gen_composition_tables.py writes unicode_composition_data.cpp). Every table is sorted
// by its first field for binary search.
#pragma once
#include <cstdint>
#include <span>

namespace jov::richtext::unicode_data {

struct CodeRange {
    char32_t first, last;
};

struct CombiningClassRange {
    char32_t first, last;
    uint8_t combiningClass;  // never 0: characters outside every range have class 0
};

// One level of a canonical decomposition: `first`, then `second` unless it is 0 (a singleton).
struct Decomposition {
    char32_t code, first, second;
};

// A primary composite: `first` followed by `second` composes to `composite`. Sorted by first,
// then second.
struct Composition {
    char32_t first, second, composite;
};

std::span<const CombiningClassRange> combiningClasses();
// The characters that can compose with, or be reordered after, the character before them: every
// character of a class other than 0 and every second half of a composite, Hangul jamo included.
std::span<const CodeRange> composingCharacters();
std::span<const Decomposition> decompositions();
std::span<const Composition> compositions();

}  // namespace jov::richtext::unicode_data
