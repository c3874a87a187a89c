/*
 * Blends packed colours channel by channel in integers; the mirrored gradient picks a half, then
 * blends within it.
 */
#include "widgets/gradient.h"

namespace jov::widgets {

uint32_t blendColor(uint32_t from, uint32_t to, int position, int span) {
    // Also keeps `steps` from being zero in the division below.
    if (span <= 1 || position <= 0) return from;
    if (position >= span - 1) return to;
    const int64_t steps = span - 1;
    uint32_t blended = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int64_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        // From 0 to 255 at position 1 of 3: (510 + 2) / 4 = 128.
        const int64_t scaled = (b - a) * position * 2 + (b >= a ? steps : -steps);  // rounds half away from zero
        blended |= static_cast<uint32_t>(a + scaled / (2 * steps)) << shift;
    }
    return blended;
}

uint32_t mirroredGradientRow(const MirroredGradient& gradient, int y, int height) {
    // An odd height gives the lower half the extra row.
    const int upper = height / 2;
    if (y < upper) return blendColor(gradient.color, gradient.colorTo, y, upper);
    return blendColor(gradient.colorMirror, gradient.colorMirrorTo, y - upper, height - upper);
}

}  // namespace jov::widgets
