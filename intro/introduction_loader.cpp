#include "intro/introduction_loader.h"

#include <cstdio>
#include <memory>

namespace jov::intro {

namespace {

std::string utf8Path(std::u16string_view path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        uint32_t c = path[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (path[++i] - 0xDC00);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            out += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                    char(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool NativeFileBytesSource::readAll(std::u16string_view path, std::string& bytes) const {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(utf8Path(path).c_str(), "rb"));
    if (!file) return false;
    bytes.clear();
    char buffer[64 * 1024];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        if (bytes.size() + got > kMaxIntroductionBytes) return false;
        bytes.append(buffer, got);
    }
    return !std::ferror(file.get());
}

AppendResult appendRtfFile(std::u16string_view path, const FileBytesSource& files, richtext::Document& document,
                           richtext::StyleSheet& sheet, const richtext::ReadSettings& settings,
                           const richtext::CodePageConverter& converter) {
    AppendResult result;
    std::string bytes;
    if (!files.readAll(path, bytes)) return result;
    result.fileRead = true;
    result.reading = richtext::readRtf(bytes, document, sheet, settings, converter);
    return result;
}

AppendResult appendIntroduction(std::u16string_view programFolder, const FileBytesSource& files,
                                richtext::Document& document, richtext::StyleSheet& sheet,
                                const richtext::ReadSettings& settings, const richtext::CodePageConverter& converter) {
    std::u16string path(programFolder);
    path += kIntroductionFileName;
    return appendRtfFile(path, files, document, sheet, settings, converter);
}

}  // namespace jov::intro
