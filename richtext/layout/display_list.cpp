#include "richtext/layout/display_list.h"

#include <algorithm>

namespace jov::richtext {

// A 12 MB document holds millions of pieces: spacing goes into padding, advances are not stored.
static_assert(sizeof(Piece) <= 56);

size_t DisplayList::lineAtOrBelow(int64_t y) const {
    auto found = std::upper_bound(lines.begin(), lines.end(), y,
                                  [](int64_t value, const Line& line) { return value < line.bottom(); });
    return size_t(found - lines.begin());
}

size_t DisplayList::lineOfPosition(int item, uint32_t offset) const {
    if (lines.empty()) return 0;
    // The last line whose first piece starts at or before the position.
    auto after = std::upper_bound(lines.begin(), lines.end(), std::make_pair(item, offset),
                                  [this](const std::pair<int, uint32_t>& pos, const Line& line) {
                                      const Piece& first = pieces[line.firstPiece];
                                      return pos < std::make_pair(int(first.item), first.start);
                                  });
    return after == lines.begin() ? 0 : size_t(after - lines.begin()) - 1;
}

}  // namespace jov::richtext
