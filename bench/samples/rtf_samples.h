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
    // Documents made to defeat a reader that is not linear in time and memory:
    MergedRows,  // one cell merged with the cell above (\clvmrg), in row after row
    DenseCells,  // empty cells of sixty-column rows, a cell every few bytes
    TabStops,    // paragraphs that differ only in their tab stops
    ColorRuns,   // short runs, each in one of tens of thousands of colour and size pairs
    ListStyles,  // list paragraphs, each list differing from the others in its marker's font size
    EmptyParagraphs,  // a paragraph mark every few bytes: runs of empty paragraphs between short lines
    LetterRuns,       // one-letter runs, bold and plain in turn: an item every 3.5 bytes
    StyledEmptyParagraphs,  // empty paragraphs, bold and plain in turn: no two alike in a row
    // Pictures, each costing the reader a side-table entry and the data it keeps:
    InvalidPictures,      // empty \pict groups, each shown as the sheet's stand-in: a picture every 7 bytes
    InvalidPictureCells,  // one-cell rows, each holding an empty \pict: a document and a stand-in per cell
    HexPictures,          // the smallest PNG, BMP, WMF, EMF and JPEG pictures in turn, in hexadecimal
    PngPictures,          // the smallest PNG (1 x 1) in a \bin block, over and over; so the next four
    BmpPictures,          // a 2 x 2 device-independent bitmap (\dibitmap)
    WmfPictures,          // a Windows metafile of nothing but its header
    EmfPictures,          // an enhanced metafile of nothing but its header
    JpegPictures,         // a JPEG skeleton: frame header, a scan of a few bytes, the end
    // Structures that cost more than the few bytes of RTF that make them:
    ListParagraphs,    // paragraph marks in a numbered list: a marker every four bytes
    Notes,             // a one-letter footnote every fourteen bytes
    Links,             // hyperlinks, each to a target of its own
    Fonts,             // a font table of a font every ten bytes or so
    ListDefinitions,   // a list table of one-level lists
    Bookmarks,         // a bookmark on every letter
    OldStyleNumbering, // list paragraphs, each with its own old-style (\pn) definition
    LoneCells,         // cell marks outside any row definition
    DocumentStyles,    // a style sheet of one chain of bases down to a style of 64 tabs, each style used once
    // One structure that fills the whole document:
    LongLink,    // a hyperlink whose target is the whole document
    DdbPicture,  // a 1-bit device-dependent bitmap (\wbitmap) 32768 pixels wide, as tall as the bytes allow:
                 // accepted up to 8 MB of \bin data (64 megapixels), over the decoding cap past it
};

inline constexpr SampleKind kSampleKinds[] = {SampleKind::PlainText,  SampleKind::Formatting, SampleKind::Paragraphs,
                                              SampleKind::Tables,     SampleKind::MergedRows, SampleKind::DenseCells,
                                              SampleKind::TabStops,   SampleKind::ColorRuns,  SampleKind::ListStyles,
                                              SampleKind::EmptyParagraphs, SampleKind::LetterRuns,
                                              SampleKind::StyledEmptyParagraphs, SampleKind::InvalidPictures,
                                              SampleKind::InvalidPictureCells, SampleKind::HexPictures,
                                              SampleKind::PngPictures, SampleKind::BmpPictures,
                                              SampleKind::WmfPictures, SampleKind::EmfPictures,
                                              SampleKind::JpegPictures, SampleKind::ListParagraphs,
                                              SampleKind::Notes, SampleKind::Links, SampleKind::Fonts,
                                              SampleKind::ListDefinitions, SampleKind::Bookmarks,
                                              SampleKind::OldStyleNumbering, SampleKind::LoneCells,
                                              SampleKind::DocumentStyles,
                                              SampleKind::LongLink, SampleKind::DdbPicture};

// "plain", "formatting", "paragraphs", "tables", "merged-rows", "dense-cells", "tab-stops",
// "color-runs", "list-styles", "empty-paragraphs", "letter-runs", "styled-empty-paragraphs",
// "invalid-pictures", "invalid-picture-cells", "hex-pictures", "png-pictures", "bmp-pictures",
// "wmf-pictures", "emf-pictures", "jpeg-pictures", "list-paragraphs", "notes", "links", "fonts", "list-definitions", "bookmarks",
// "old-style-numbering", "lone-cells", "document-styles", "long-link", "ddb-picture".
std::string_view sampleKindName(SampleKind kind);
std::optional<SampleKind> sampleKindFromName(std::string_view name);

// A complete document of `bytes` bytes or a little more (it ends after a whole paragraph or row).
std::string makeSampleRtf(SampleKind kind, size_t bytes);

}  // namespace jov::bench
