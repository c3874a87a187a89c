// Colour gradients of the panel and the title: linear blends of 0xRRGGBB colours, row by row.
#pragma once
#include <cstdint>

namespace jov::widgets {

// The colour at `position` of `span` steps from `from` (position 0) to `to` (position span - 1),
// each channel rounded to the nearest value.
uint32_t blendColor(uint32_t from, uint32_t to, int position, int span);

// Two vertical gradients in one area: the upper half from `color` to `colorTo`, the lower half
// from `colorMirror` to `colorMirrorTo`.
struct MirroredGradient {
    uint32_t color = 0, colorTo = 0, colorMirror = 0, colorMirrorTo = 0;
};

// The colour of row `y` of an area `height` rows high; the upper half has height / 2 rows.
uint32_t mirroredGradientRow(const MirroredGradient& gradient, int y, int height);

}  // namespace jov::widgets
