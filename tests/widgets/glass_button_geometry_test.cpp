#include "widgets/glass_button_geometry.h"

#include <gtest/gtest.h>

namespace jov::widgets {
namespace {

TEST(GlassButtonGeometry, LinesSitOnWholePixelsInsideTheButton) {
    const GlassButtonGeometry g = glassButtonGeometry(206, 34, 4);
    // The outer border's centre runs through the first and last pixel rows and columns.
    EXPECT_FLOAT_EQ(g.outerBorder.bounds.left, 0.5f);
    EXPECT_FLOAT_EQ(g.outerBorder.bounds.left + g.outerBorder.bounds.width, 205.5f);
    EXPECT_FLOAT_EQ(g.outerBorder.bounds.top + g.outerBorder.bounds.height, 33.5f);
    // The inner border is the next pixel in; the body fills everything inside the outer border.
    EXPECT_FLOAT_EQ(g.innerBorder.bounds.left, 1.5f);
    EXPECT_FLOAT_EQ(g.body.bounds.left, 1.0f);
    EXPECT_FLOAT_EQ(g.body.bounds.width, 204.0f);
    // The focus mark lies 4 pixels inside the edge; the caption box leaves 2 pixels at each side.
    EXPECT_FLOAT_EQ(g.focusMark.bounds.left, 4.5f);
    EXPECT_FLOAT_EQ(g.focusMark.bounds.left + g.focusMark.bounds.width, 201.5f);
    EXPECT_EQ(g.caption.left, 2);
    EXPECT_EQ(g.caption.width(), 202);
    EXPECT_EQ(g.caption.height(), 30);
    // The shine covers the upper half of the body; the glow is centred on its bottom edge.
    EXPECT_FLOAT_EQ(g.shine.top, 1.0f);
    EXPECT_FLOAT_EQ(g.shine.height, 16.0f);
    EXPECT_FLOAT_EQ(g.glow.left + g.glow.width / 2, 103.0f);
    EXPECT_FLOAT_EQ(g.glow.top + g.glow.height / 2, 33.0f);
}

TEST(GlassButtonGeometry, TinyButtonsKeepShapesValid) {
    // Radii never exceed half the shorter side, and nothing gets a negative size.
    for (int size : {0, 1, 3, 8}) {
        const GlassButtonGeometry g = glassButtonGeometry(size, size, 10);
        for (const RoundedRect& r : {g.outerBorder, g.body, g.innerBorder, g.focusMark}) {
            EXPECT_GE(r.bounds.width, 0.0f) << size;
            EXPECT_GE(r.bounds.height, 0.0f) << size;
            EXPECT_GE(r.radius, 0.0f) << size;
            EXPECT_LE(r.radius * 2, std::min(r.bounds.width, r.bounds.height) + 1e-6f) << size;
        }
        EXPECT_GE(g.caption.width(), 0) << size;
        EXPECT_GE(g.caption.height(), 0) << size;
    }
}

TEST(GlowStrength, FullAtTheCentreFadingToNothingAtTheEdge) {
    const RectF glow{0, 0, 200, 40};  // centre (100, 20)
    EXPECT_FLOAT_EQ(glowStrength(glow, 100, 20), 1.0f);
    EXPECT_FLOAT_EQ(glowStrength(glow, 200, 20), 0.0f);
    EXPECT_FLOAT_EQ(glowStrength(glow, 100, -5), 0.0f);
    EXPECT_FLOAT_EQ(glowStrength(glow, 500, 500), 0.0f);
    const float near = glowStrength(glow, 110, 20), far = glowStrength(glow, 150, 20);
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0.0f);
    EXPECT_FLOAT_EQ(glowStrength(RectF{0, 0, 0, 10}, 0, 5), 0.0f);  // a degenerate ellipse shows nothing
}

}  // namespace
}  // namespace jov::widgets
