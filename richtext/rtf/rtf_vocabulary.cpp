#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext {

ListType listTypeFromNumberFormat(int code) {
    switch (code) {
    case 1: return ListType::UpperRoman;
    case 2: return ListType::LowerRoman;
    case 3: return ListType::UpperAlpha;
    case 4: return ListType::LowerAlpha;
    case 23: case 255: return ListType::Bullet;
    default: return ListType::Decimal;
    }
}

int numberFormatCode(ListType type) {
    switch (type) {
    case ListType::Decimal: return 0;
    case ListType::UpperRoman: return 1;
    case ListType::LowerRoman: return 2;
    case ListType::UpperAlpha: return 3;
    case ListType::LowerAlpha: return 4;
    default: return 23;  // bullet
    }
}

Alignment markerAlignmentFromCode(int code) {
    return code == 1 ? Alignment::Center : code == 2 ? Alignment::Right : Alignment::Left;
}

int markerAlignmentCode(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center: return 1;
    case Alignment::Right: return 2;
    default: return 0;
    }
}

std::optional<Alignment> alignmentOfWord(Cw word) {
    switch (word) {
    case Cw::kQl: return Alignment::Left;
    case Cw::kQr: return Alignment::Right;
    case Cw::kQc: return Alignment::Center;
    case Cw::kQj: case Cw::kQd: return Alignment::Justify;
    default: return std::nullopt;
    }
}

std::string_view alignmentWord(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center: return "\\qc";
    case Alignment::Right: return "\\qr";
    case Alignment::Justify: return "\\qj";
    case Alignment::Left: break;
    }
    return "\\ql";
}

std::optional<BorderStyle> borderStyleOfWord(Cw word) {
    switch (word) {
    case Cw::kBrdrs: case Cw::kBrdrsh: case Cw::kBrdrdot: case Cw::kBrdrdash: case Cw::kBrdrhair:
        return BorderStyle::Single;
    case Cw::kBrdrdb: return BorderStyle::Double;
    case Cw::kBrdrth: return BorderStyle::ThickInside;
    case Cw::kBrdrtriple: return BorderStyle::Triple;
    case Cw::kBrdrnone: return BorderStyle::None;
    default: return std::nullopt;
    }
}

std::string_view borderWord(BorderStyle style) {
    switch (style) {
    case BorderStyle::Double: case BorderStyle::DoubleThick: return "\\brdrdb";
    case BorderStyle::Triple: return "\\brdrtriple";
    case BorderStyle::ThickInside: case BorderStyle::ThickOutside: return "\\brdrth";
    default: return "\\brdrs";
    }
}

namespace {
// A table cell's border kinds: the first word of a kind is the one written.
struct CellBorderWord {
    Cw word;
    CellBorderKind kind;
    std::string_view name;
};
constexpr CellBorderWord kCellBorderWords[] = {
    {Cw::kBrdrs, CellBorderKind::Single, "\\brdrs"},       {Cw::kBrdrdb, CellBorderKind::Double, "\\brdrdb"},
    {Cw::kBrdrdot, CellBorderKind::Dotted, "\\brdrdot"},   {Cw::kBrdrdash, CellBorderKind::Dashed, "\\brdrdash"},
    {Cw::kBrdrth, CellBorderKind::Thick, "\\brdrth"},      {Cw::kBrdrhair, CellBorderKind::Hairline, "\\brdrhair"},
    {Cw::kBrdrnone, CellBorderKind::None, "\\brdrnone"},   {Cw::kBrdrsh, CellBorderKind::Single, {}},
    {Cw::kBrdrtriple, CellBorderKind::Double, {}},
};
}  // namespace

std::optional<CellBorderKind> cellBorderKindOfWord(Cw word) {
    for (const CellBorderWord& entry : kCellBorderWords)
        if (entry.word == word) return entry.kind;
    return std::nullopt;
}

std::string_view cellBorderWord(CellBorderKind kind) {
    for (const CellBorderWord& entry : kCellBorderWords)
        if (entry.kind == kind) return entry.name;
    return "\\brdrs";
}

std::optional<PictureKind> pictureKindOfWord(Cw word) {
    switch (word) {
    case Cw::kPngblip: return PictureKind{PictureFormat::Png, true};
    case Cw::kJpegblip: return PictureKind{PictureFormat::Jpeg, true};
    case Cw::kEmfblip: return PictureKind{PictureFormat::Emf, true};
    case Cw::kWmetafile: return PictureKind{PictureFormat::Wmf, true};
    case Cw::kDibitmap: return PictureKind{PictureFormat::Bmp, true, true};
    case Cw::kWbitmap: return PictureKind{PictureFormat::Bmp, true, false, true};
    case Cw::kMacpict: case Cw::kPmmetafile: return PictureKind{};
    default: return std::nullopt;
    }
}

std::string_view pictureWord(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png: return "\\pngblip";
    case PictureFormat::Jpeg: return "\\jpegblip";
    case PictureFormat::Emf: return "\\emfblip";
    case PictureFormat::Wmf: return "\\wmetafile8";
    case PictureFormat::Bmp: case PictureFormat::Invalid: break;
    }
    return "\\dibitmap0";
}

}  // namespace jov::richtext
