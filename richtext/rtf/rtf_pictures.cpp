#include "richtext/rtf/rtf_pictures.h"

#include <algorithm>
#include <optional>
#include <span>

#include "richtext/picture/bitmap_file.h"
#include "richtext/picture/picture_header.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

namespace {

// The size the data declares, checked before anything is made of it: a bitmap's rows are kept as
// they come, so a picture costs about its stored bytes.
std::optional<PictureHeader> declaredSize(const PictureBuild& build) {
    if (build.ddb) return PictureHeader{build.picw, build.pich};
    if (build.dib) return checkDibHeader(build.data);
    return checkPictureHeader(build.format, build.data);
}

// The data of a picture as the view shows it, or nothing when it does not decode.
std::optional<std::vector<uint8_t>> pictureFile(const PictureBuild& build) {
    std::span<const uint8_t> data(build.data);
    if (build.dib) return bmpFromDib(data);
    if (build.ddb) return bmpFromDdb(data, build.picw, build.pich, build.ddbBits, build.ddbWidthBytes);
    return build.data;  // a copy without the spare room the data grew with
}

}  // namespace

void PictureBuild::addHex(std::string_view text) {
    for (char c : text) {
        int value;
        if (c >= '0' && c <= '9') value = c - '0';
        else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        else continue;  // spaces and stray characters between the digits
        if (pendingNibble < 0) {
            pendingNibble = value;
        } else {
            data.push_back(uint8_t(pendingNibble << 4 | value));
            pendingNibble = -1;
        }
    }
}

void PictureBuild::applyWord(Cw word, int param) {
    if (const WordRow<PictureKind>* row = readRow(kPictureWords, word)) {
        const PictureKind& kind = row->value;
        known = kind.known;
        dib = kind.dib;
        ddb = kind.ddb;
        if (kind.known) format = kind.format;  // a kind without a check keeps the format
        return;
    }
    const int value = std::clamp(param, 0, 1000000);
    switch (word) {
    case Cw::kPicw: picw = value; break;
    case Cw::kPich: pich = value; break;
    case Cw::kPicwgoal: goalw = value; break;
    case Cw::kPichgoal: goalh = value; break;
    case Cw::kPicscalex: scalex = value; break;
    case Cw::kPicscaley: scaley = value; break;
    case Cw::kWbmbitspixel: ddbBits = value; break;
    case Cw::kWbmwidthbytes: ddbWidthBytes = value; break;
    default: break;
    }
}

Picture finishPicture(const PictureBuild& build, const Bitmap& invalidPicture) {
    Picture picture;
    picture.format = build.format;
    std::optional<PictureHeader> header;
    if (build.known) header = declaredSize(build);
    std::optional<std::vector<uint8_t>> file;
    if (header && !pictureTooLarge(*header)) file = pictureFile(build);
    if (!file) {
        // The stand-in, and reading goes on, so one such picture does not lose the rest.
        return invalidPictureEntry(invalidPicture);
    }
    picture.data = std::move(*file);
    // The size the document gives (metafiles: \picw in hundredths of a millimetre), else the data's.
    const bool metafile = picture.format == PictureFormat::Wmf || picture.format == PictureFormat::Emf;
    auto side = [&](int goal, int pic, int fromData) {
        return goal > 0  ? twipsToPx(goal)
               : pic > 0 ? (metafile ? int(int64_t(pic) * 96 / 2540) : pic)
                         : fromData;
    };
    const int width = side(build.goalw, build.picw, header->width);
    const int height = side(build.goalh, build.pich, header->height);
    picture.widthPx = int(std::clamp<int64_t>(int64_t(width) * std::clamp(build.scalex, 1, 10000) / 100, 0, 32767));
    picture.heightPx = int(std::clamp<int64_t>(int64_t(height) * std::clamp(build.scaley, 1, 10000) / 100, 0, 32767));
    return picture;
}

}  // namespace jov::richtext::rtf
