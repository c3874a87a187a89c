// The words RTF and the style sheet share, each mapping written once and taken by both directions:
// the reader turns a word into a style value, the writer a style value into the word that reads
// back as it (or as the nearest kind RTF has).
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/rtf/control_words.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// 1440 twips are an inch, 96 pixels at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded half away from zero and kept within what layout handles.
constexpr int twipsToPx(int64_t twips) {
    int64_t px = twips >= 0 ? (twips + 7) / kTwipsPerPixel : -((-twips + 7) / kTwipsPerPixel);
    return int(std::clamp<int64_t>(px, -100000, 100000));
}

// List numbering formats (\levelnfc): Word's codes; the reader takes unknown codes as decimal.
ListType listTypeFromNumberFormat(int code);
int numberFormatCode(ListType type);

// A list level's marker alignment (\leveljc).
Alignment markerAlignmentFromCode(int code);
int markerAlignmentCode(Alignment alignment);

// Paragraph alignment: \ql \qr \qc \qj (\qd reads as justified); null for other words.
std::optional<Alignment> alignmentOfWord(Cw word);
std::string_view alignmentWord(Alignment alignment);  // with its backslash

// Border kinds: \brdrs \brdrdb ...; null for words that are no border kind.
std::optional<BorderStyle> borderStyleOfWord(Cw word);
std::string_view borderWord(BorderStyle style);  // the nearest kind RTF has, with its backslash

// A table cell's border kinds, from the same words (\brdrdot is dotted here); null for other words.
std::optional<CellBorderKind> cellBorderKindOfWord(Cw word);
std::string_view cellBorderWord(CellBorderKind kind);  // with its backslash

// Picture kinds: \pngblip \jpegblip ...; null for words that are no picture kind.
struct PictureKind {
    PictureFormat format = PictureFormat::Invalid;
    bool known = false;  // the reader checks data of this kind
    bool dib = false;    // a device-independent bitmap without its file header
    bool ddb = false;    // a device-dependent bitmap
};
std::optional<PictureKind> pictureKindOfWord(Cw word);
std::string_view pictureWord(PictureFormat format);  // with its backslash and parameter

}  // namespace jov::richtext
