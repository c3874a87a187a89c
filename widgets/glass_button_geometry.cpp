/*
 * Computes a glass button's shapes from its size, and the glow's strength at a point. Each shape
 * is inset from the button's edges, and rounded() keeps sizes and radii valid when a tiny button
 * leaves no room.
 */
#include "widgets/glass_button_geometry.h"

#include <algorithm>

namespace jov::widgets {
namespace {

RoundedRect rounded(float left, float top, float width, float height, float radius) {
    // Sizes are raised to zero first, since std::clamp needs an upper bound no lower than 0.
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    radius = std::clamp(radius, 0.0f, std::min(width, height) / 2);
    return RoundedRect{RectF{left, top, width, height}, radius};
}

}  // namespace

GlassButtonGeometry glassButtonGeometry(int width, int height, float cornerRadius) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    GlassButtonGeometry geometry;
    geometry.outerBorder = rounded(0.5f, 0.5f, w - 1, h - 1, cornerRadius);
    geometry.body = rounded(1, 1, w - 2, h - 2, cornerRadius - 1);
    geometry.shine = RectF{1, 1, std::max(w - 2, 0.0f), std::max(h - 2, 0.0f) / 2};
    geometry.innerBorder = rounded(1.5f, 1.5f, w - 3, h - 3, cornerRadius - 1.5f);
    // The glow is widest at the bottom edge and reaches about two thirds of the way up.
    const float glowHalfWidth = w * 0.6f, glowHalfHeight = h * 0.7f;
    // Centred one pixel above the bottom edge: a 100 by 30 button gives left -10, top 8, width
    // 120, height 42.
    geometry.glow = RectF{w / 2 - glowHalfWidth, h - 1 - glowHalfHeight, 2 * glowHalfWidth, 2 * glowHalfHeight};
    geometry.focusMark = rounded(4.5f, 4.5f, w - 9, h - 9, cornerRadius - 3);
    geometry.caption = Rect{2, 2, 2 + std::max(width - 4, 0), 2 + std::max(height - 4, 0)};
    return geometry;
}

float glowStrength(const RectF& glow, float x, float y) {
    if (glow.width <= 0 || glow.height <= 0) return 0;
    const float dx = (x - (glow.left + glow.width / 2)) / (glow.width / 2);
    const float dy = (y - (glow.top + glow.height / 2)) / (glow.height / 2);
    const float distance2 = dx * dx + dy * dy;
    // Halfway to the edge distance2 is 0.25, giving 0.5625.
    return distance2 >= 1 ? 0.0f : (1 - distance2) * (1 - distance2);
}

}  // namespace jov::widgets
