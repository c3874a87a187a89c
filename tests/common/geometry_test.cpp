// The shared rectangles: half-open edges, an empty rectangle taking no part in a union, and
// document sizes beyond an int.
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace jov {
namespace {

// With left 10 and right 30, the rectangle covers x from 10 to 29, and with top 20 and bottom 40
// it covers y from 20 to 39. The points below sit on or one pixel beyond those limits.
TEST(Rect, EdgesAreHalfOpen) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        const char* note;
        Point point;
        bool inside;
    };
    const Case cases[] = {
        {"top-left corner", {10, 20}, true},
        {"last pixel", {29, 39}, true},
        {"right edge lies outside", {30, 25}, false},
        {"bottom edge lies outside", {15, 40}, false},
        {"left of it", {9, 25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.point), c.inside) << c.note;

    EXPECT_FALSE(r.intersects({30, 20, 50, 40})) << "sharing the right edge only";
    EXPECT_TRUE(r.intersects({29, 39, 50, 50})) << "one pixel in common";
    EXPECT_TRUE((Rect{5, 5, 5, 50}).empty()) << "no width";
}

TEST(Rect, UnionIgnoresAnEmptySide) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.united({0, 0, 0, 0}), r);
    // The empty side is the receiver here and the argument in the line above, so the rule is
    // checked from both sides.
    EXPECT_EQ((Rect{100, 100, 100, 200}).united(r), r) << "an empty rectangle far away does not stretch it";
    // Each edge takes the outer value of the two: left min(10, 25) = 10, bottom max(40, 45) = 45.
    EXPECT_EQ(r.united({25, 35, 60, 45}), (Rect{10, 20, 60, 45}));
}

TEST(Geometry, DocumentHeightsAndAreasPassAnInt) {
    // The cast comes before the multiplication, because INT_MAX * 3 computed as an int would
    // overflow.
    const DocRect tall{0, 0, 100, int64_t(INT_MAX) * 3};
    EXPECT_EQ(tall.height(), int64_t(INT_MAX) * 3);
    EXPECT_TRUE(tall.contains({50, int64_t(INT_MAX) * 2}));
    EXPECT_EQ(tall.offset(5, int64_t(INT_MAX)).bottom, int64_t(INT_MAX) * 4);
    // 65536 * 65536 is 2^32, which 32 bits cannot hold.
    EXPECT_EQ((Size{65536, 65536}).area(), int64_t(1) << 32);
}

}  // namespace
}  // namespace jov
