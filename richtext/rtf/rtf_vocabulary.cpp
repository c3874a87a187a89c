/*
 * Looks up codes and words in the header's tables, where the first matching row wins, and falls
 * back to a default for codes and values without a row.
 */
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

std::string_view pictureWord(PictureFormat format) { return wordOf(kPictureWords, format, &PictureKind::format); }

ListType listTypeFromNumberFormat(int code) {
    const CodeRow<ListType>* row = readRow(kNumberFormats, code);
    return row ? row->value : ListType::Decimal;
}

int numberFormatCode(ListType type) {
    // Picture is written as 23, which reads back as Bullet, the first row with that code.
    const CodeRow<ListType>* row = writtenRow(kNumberFormats, type);
    return row ? row->code : 0;
}

Alignment markerAlignmentFromCode(int code) {
    const CodeRow<Alignment>* row = readRow(kMarkerAlignments, code);
    return row ? row->value : Alignment::Left;
}

int markerAlignmentCode(Alignment alignment) {
    const CodeRow<Alignment>* row = writtenRow(kMarkerAlignments, alignment);
    return row ? row->code : 0;
}

}  // namespace jov::richtext::rtf
