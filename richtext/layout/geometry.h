// Points and rectangles in device pixels, as the layout, the canvas and the view controller share them.
// Rectangles are half-open: `right` and `bottom` lie just outside.
//
// Two kinds: Point and Rect are what a canvas and a window take (int, as GDI does); DocPoint and
// DocRect are places in a laid-out document, whose y is 64-bit because a document's height is a
// sum over all its lines and has no bound that fits an int. x stays an int: a line is never wider
// than its clamped lengths allow.
#pragma once
#include <algorithm>
#include <cstdint>

namespace jov::richtext {

template <class Y>
struct BasicPoint {
    int x = 0;
    Y y = 0;
    friend bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

template <class Y>
struct BasicRect {
    int left = 0;
    Y top = 0;
    int right = 0;
    Y bottom = 0;

    int width() const { return right - left; }
    Y height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(BasicPoint<Y> p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool intersects(const BasicRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    BasicRect offset(int dx, Y dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    BasicRect inflate(int l, int t, int r, int b) const { return {left - l, top - t, right + r, bottom + b}; }
    BasicRect united(const BasicRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend bool operator==(const BasicRect&, const BasicRect&) = default;
};

using Point = BasicPoint<int>;
using Rect = BasicRect<int>;
using DocPoint = BasicPoint<int64_t>;
using DocRect = BasicRect<int64_t>;

// How far outside the area drawn a clamped edge is put: beyond any picture's height (kMaxPixels),
// so a picture partly shown keeps its true place, and within the 27 bits GDI keeps of a coordinate.
constexpr int kClampReach = 1 << 24;

// A document y moved by `dy` into canvas coordinates near `within`: anything farther than
// kClampReach outside it is clamped there, where it is not seen.
inline int toCanvasY(int64_t y, int64_t dy, const Rect& within) {
    return int(std::clamp<int64_t>(y + dy, int64_t(within.top) - kClampReach, int64_t(within.bottom) + kClampReach));
}

inline Rect toCanvas(const DocRect& r, DocPoint origin, const Rect& within) {
    return {r.left + origin.x, toCanvasY(r.top, origin.y, within), r.right + origin.x,
            toCanvasY(r.bottom, origin.y, within)};
}

inline DocPoint toDoc(Point p) { return {p.x, p.y}; }

}  // namespace jov::richtext
