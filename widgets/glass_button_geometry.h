// The shapes of a glass button, for a button of a given size in pixels: the rounded outer border,
// the body inside it with its shine over the upper half, the inner border, the glow that spreads
// from the bottom centre while the button is held, the focus mark and the caption's box.
// Lines are given by their centre (x.5 for a crisp one-pixel line); fills by their edges.
#pragma once
#include "widgets/caption_layout.h"

namespace jov::widgets {

// In GDI+'s own form, which draws these: float edges (a line's centre lies on a half pixel) given
// as corner and size, unlike the whole-pixel, half-open Rect of common/geometry.h.
struct RectF {
    float left = 0, top = 0, width = 0, height = 0;
};

struct RoundedRect {
    RectF bounds;
    float radius = 0;  // never more than half the shorter side
};

struct GlassButtonGeometry {
    RoundedRect outerBorder;  // 1-pixel line along the edge
    RoundedRect body;         // fill inside the outer border
    RectF shine;              // upper half of the body (clipped to it when painted)
    RoundedRect innerBorder;  // 1-pixel line just inside the outer one
    RectF glow;               // ellipse around the body's bottom centre (clipped to the body)
    RoundedRect focusMark;    // 1-pixel line 4 pixels inside the edge
    Rect caption;             // the button less 2 pixels at each side
};

// `cornerRadius` is the outer radius in pixels (already scaled for the resolution).
GlassButtonGeometry glassButtonGeometry(int width, int height, float cornerRadius);

// How strongly the glow shows at the point (x, y): 1 at the centre of the `glow` ellipse, falling
// smoothly to 0 at its edge and beyond.
float glowStrength(const RectF& glow, float x, float y);

}  // namespace jov::widgets
