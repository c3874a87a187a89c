// The Unicode data behind canonical composition, generated from the Unicode character database
// (scripts/gen_composition_tables.py writes unicode_composition_data.cpp). Every table is sorted
// by its first field for binary search.
#pragma once
#include <cstdint>
#include <span>

namespace jov::richtext::unicode_data {

// Code points of the BMP are kept in 16 bits; the few entries beyond it go in tables of full width.

template <typename Code>
struct CodeRange {
    Code first, last;
};
using CodeRange16 = CodeRange<char16_t>;
using CodeRange32 = CodeRange<char32_t>;

template <typename Code>
struct CombiningClassRange {
    Code first, last;
    uint8_t combiningClass;  // never 0: characters outside every range have class 0
};
using CombiningClassRange16 = CombiningClassRange<char16_t>;
using CombiningClassRange32 = CombiningClassRange<char32_t>;

// A primary composite: `first` followed by `second` composes to `composite`, and `composite`
// decomposes to them. Sorted by first, then second.
template <typename Code>
struct Composition {
    Code first, second, composite;
};
using Composition16 = Composition<char16_t>;
using Composition32 = Composition<char32_t>;

// One level of any other canonical decomposition: `code` to `first`, then `second`.
template <typename Code>
struct Decomposition {
    Code code, first, second;
};
using Decomposition16 = Decomposition<char16_t>;
using Decomposition32 = Decomposition<char32_t>;

// A singleton decomposition: `code` to `first` alone.
template <typename Code>
struct Singleton {
    Code code, first;
};
using Singleton16 = Singleton<char16_t>;
using Singleton32 = Singleton<char32_t>;

std::span<const CombiningClassRange16> combiningClasses16();
std::span<const CombiningClassRange32> combiningClasses32();
// The characters that can compose with, or be reordered after, the character before them: every
// character of a class other than 0 and every second half of a composite, Hangul jamo included.
std::span<const CodeRange16> composing16();
std::span<const CodeRange32> composing32();
std::span<const Composition16> compositions16();
std::span<const Composition32> compositions32();
// Indices into compositions16() in the order of their composites.
std::span<const uint16_t> compositeOrder();
std::span<const Decomposition16> pairs16();
std::span<const Decomposition32> pairs32();
std::span<const Singleton16> singletons16();
std::span<const Singleton32> singletons32();  // but for the supplement below
// The CJK Compatibility Ideographs Supplement: every one of these decomposes to one ideograph,
// kept by position in 4 bytes an entry less than a Singleton32.
inline constexpr char32_t kSupplementFirst = 0x2F800, kSupplementLast = 0x2FA1D;
// The singleton decomposition of `c`, or 0 outside the supplement.
char32_t supplementSingleton(char32_t c);

}  // namespace jov::richtext::unicode_data
