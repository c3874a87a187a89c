/*
 * Reads a whole file into memory under a size cap and hands the bytes to the RTF reader, which
 * adds to the given document. appendIntroduction only builds the path; appendRtfFile does the
 * work, and its result keeps an unreadable file apart from one the reader rejected.
 */
#include "intro/introduction_loader.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/utf8.h"

namespace jov::intro {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool NativeFileBytesSource::readAll(std::u16string_view path, std::string& bytes) const {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(utf16ToUtf8(path).c_str(), "rb"));
    if (!file) return false;
    // One buffer of the file's size, as the Win32 loader reads it (no doubling while it grows); a
    // file over the cap is refused before anything is read.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    // ftell gives -1 on failure, so the sign is tested before the cast would turn it into a huge
    // number. Exactly 12 MB still passes.
    if (size < 0 || uint64_t(size) > kMaxIntroductionBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes.clear();
    bytes.reserve(size_t(size));
    char buffer[64 * 1024];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        // The file may have grown since it was measured, so the cap is checked again before each
        // append.
        if (bytes.size() + got > kMaxIntroductionBytes) return false;
        bytes.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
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
