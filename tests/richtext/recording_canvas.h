// A Canvas that writes down every call, for tests of painting: what was drawn, where, in which
// colour, with which font and text. It can also fail, on the first calls of a given kind.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "richtext/layout/canvas.h"

namespace jov::richtext::testing {

struct CanvasCall {
    enum Kind { FillRect, Text, Line, DottedLine, Ellipse, Polygon, Picture, PushClip, PopClip, Reset } kind;
    Rect rect{};                 // fill, ellipse, picture, clip
    std::vector<Point> points{}; // line ends, polygon corners, text origin (x, baseline)
    Color color{};
    std::u16string text{};
    FontId font = 0;
    int width = 0;             // line width
    std::vector<int> advances{};  // text: per unit
};

class RecordingCanvas final : public Canvas {
public:
    void fillRect(const Rect& rect, Color color) override { record({CanvasCall::FillRect, rect, {}, color}); }
    void text(int x, int baselineY, FontId font, std::u16string_view text, Color color,
              std::span<const int> advances) override {
        record({CanvasCall::Text, {}, {{x, baselineY}}, color, std::u16string(text), font, 0,
                std::vector<int>(advances.begin(), advances.end())});
    }
    void line(Point from, Point to, Color color, int width) override {
        record({CanvasCall::Line, {}, {from, to}, color, {}, 0, width});
    }
    void dottedLine(Point from, Point to, Color color) override { record({CanvasCall::DottedLine, {}, {from, to}, color}); }
    void fillEllipse(const Rect& bounds, Color color) override { record({CanvasCall::Ellipse, bounds, {}, color}); }
    void fillPolygon(std::span<const Point> points, Color color) override {
        record({CanvasCall::Polygon, {}, std::vector<Point>(points.begin(), points.end()), color});
    }
    void picture(const jov::richtext::Picture& picture, const Rect& bounds) override {
        record({CanvasCall::Picture, bounds});
    }
    void pushClip(const Rect& rect) override { record({CanvasCall::PushClip, rect}); }
    void popClip() override { record({CanvasCall::PopClip}); }
    void reset() override { record({CanvasCall::Reset}); }

    std::vector<CanvasCall> of(CanvasCall::Kind kind) const {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    std::vector<CanvasCall> calls;
    // The first `failures` calls of this kind throw `failure` instead of being recorded.
    std::optional<CanvasCall::Kind> failOn;
    int failures = 1;
    std::string failure = "canvas failed";

private:
    void record(CanvasCall call) {
        if (failOn == call.kind && failures > 0) {
            --failures;
            throw std::runtime_error(failure);
        }
        calls.push_back(std::move(call));
    }
};

}  // namespace jov::richtext::testing
