// The text of a list marker: a level's format string with its %0..%8 placeholders replaced by the
// counters of those levels, each written in its level's numbering (1, a, A, i, I).
#pragma once
#include <array>
#include <string>

#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

constexpr int kMaxListLevels = 9;

std::u16string formatCounter(ListType type, int value);
std::u16string markerText(const ListStyle& list, int level, const std::array<int, kMaxListLevels>& counters);

}  // namespace jov::richtext::rtf
