// Points, sizes and rectangles in device pixels, as every layer shares them: the window placement,
// the widgets' shapes, and the layout, the canvas and the view controller of the rich text.
// Rectangles are half-open, as Win32 gives them: `right` and `bottom` lie just outside.
//
// Two kinds: Point, Size and Rect are what a window and a canvas take (int, as GDI does); DocPoint
// and DocRect are places in a laid-out document, whose y is 64-bit because a document's height is a
// sum over all its lines and has no bound that fits an int. x stays an int: a line is never wider
// than its clamped lengths allow.
#pragma once
#include <algorithm>
#include <cstdint>

namespace jov {

template <class Y>
struct BasicPoint {
    int x = 0;
    Y y = 0;
    friend bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

template <class Y>
struct BasicSize {
    int width = 0;
    Y height = 0;
    // 64 bits: the product of two large sides does not fit in an int.
    int64_t area() const { return int64_t(width) * height; }
    friend bool operator==(const BasicSize&, const BasicSize&) = default;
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
using Size = BasicSize<int>;
using Rect = BasicRect<int>;
using DocPoint = BasicPoint<int64_t>;
using DocRect = BasicRect<int64_t>;

}  // namespace jov
