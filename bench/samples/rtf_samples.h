// Generated RTF documents for measuring the reader: four kinds of content, any size, the same bytes
// for the same arguments on every run and machine. The benchmarks read them from memory; the
// rtfsample tool writes them to files for the peak-memory script.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jov::bench {

enum class SampleKind {
    PlainText,   // long paragraphs of words, a rare accented letter
    Formatting,  // a change of bold, italic, colour, size or font every few words
    Paragraphs,  // short paragraphs of a few words, each with its own paragraph format
    Tables,      // rows of three to six cells, every eighth row with a nested table in one cell
};

inline constexpr SampleKind kSampleKinds[] = {SampleKind::PlainText, SampleKind::Formatting, SampleKind::Paragraphs,
                                              SampleKind::Tables};

// "plain", "formatting", "paragraphs", "tables".
std::string_view sampleKindName(SampleKind kind);
std::optional<SampleKind> sampleKindFromName(std::string_view name);

// A complete document of `bytes` bytes or a little more (it ends after a whole paragraph or row).
std::string makeSampleRtf(SampleKind kind, size_t bytes);

}  // namespace jov::bench
