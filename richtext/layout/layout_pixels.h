// Lengths taken from the document are clamped before layout adds them up, so no sum overflows.
#pragma once
#include <algorithm>

namespace jov::richtext {

constexpr int kMaxPixels = 1 << 20;

inline int clampPixels(int value, int low = -kMaxPixels) { return std::clamp(value, low, kMaxPixels); }

}  // namespace jov::richtext
