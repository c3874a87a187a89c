// A deterministic FontMetrics for tests and benchmarks: every font advances each character by
// half its size in half-points (10 pt -> 10 px), scaled by the char scale; combining marks and
// the second half of a surrogate pair advance 0 (unless advanceContinuations). Ascent is 4/5 of the size in half-points, descent
// the rest (10 pt -> 16 + 4). Expected line breaks can be computed by hand.
#pragma once
#include <map>
#include <tuple>
#include <vector>

#include "richtext/layout/font_metrics.h"
#include "richtext/document/text_clusters.h"

namespace jov::richtext {

class FixedAdvanceMetrics final : public FontMetrics {
public:
    struct Face {
        int sizeDouble = 20;
        int scalePercent = 100;
        std::u16string name;
        uint8_t style = 0;
    };

    FontId font(const TextStyle& style, int scalePercent = 100) override {
        auto key = std::make_tuple(style.sizeDouble, scalePercent, style.fontName, style.style);
        auto found = ids_.find(key);
        if (found != ids_.end()) return found->second;
        faces_.push_back({style.sizeDouble, scalePercent, style.fontName, style.style});
        FontId id = FontId(faces_.size());
        ids_.emplace(key, id);
        return id;
    }
    FontInfo info(FontId id) override {
        const Face& f = face(id);
        FontInfo i;
        i.ascent = f.sizeDouble * 4 / 5;
        i.descent = f.sizeDouble - i.ascent;
        i.averageCharWidth = advance(f);
        return i;
    }
    void advances(FontId id, std::u16string_view text, int* out) override {
        ++advanceCalls;
        int a = advance(face(id));
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = isClusterContinuation(text, i) && !advanceContinuations ? 0 : a;
    }
    const Face& face(FontId id) const { return faces_.at(size_t(id - 1)); }
    int fontCount() const { return int(faces_.size()); }
    int advanceCalls = 0;
    // Gives combining marks and low surrogates a full advance too, as some fonts split a cluster's
    // width between its units; shows that lines never break inside a cluster.
    bool advanceContinuations = false;

private:
    static int advance(const Face& f) { return f.sizeDouble / 2 * f.scalePercent / 100; }
    std::vector<Face> faces_;
    std::map<std::tuple<int, int, std::u16string, uint8_t>, FontId> ids_;
};

}  // namespace jov::richtext
