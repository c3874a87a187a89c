// A picture as its \pict group gives it: the kind and size words, then the data in hexadecimal
// digits or a \bin block. When the group closes the picture is checked and sized for the document,
// or replaced by the sheet's stand-in when it does not decode.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

struct PictureBuild {
    PictureFormat format = PictureFormat::Invalid;
    bool known = false;  // a format keyword the reader has a check for
    bool dib = false, ddb = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int ddbBits = 1, ddbWidthBytes = 0;
    std::vector<uint8_t> data;
    int pendingNibble = -1;

    // Hexadecimal digits of the data; anything else between them is passed over.
    void addHex(std::string_view text);
    void addBinary(std::string_view bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }
    // A kind word (\pngblip ...) or a size word (\picw ...); other words change nothing.
    void applyWord(Cw word, int param);
};

// The picture the document shows for `build`: its data as a file the view decodes and its size in
// pixels; the entry of the sheet's `invalidPicture` (no data, see showsInvalidPicture) when the data
// is of no known kind, does not decode, or is too large to decode.
Picture finishPicture(const PictureBuild& build, const Bitmap& invalidPicture);

}  // namespace jov::richtext::rtf
