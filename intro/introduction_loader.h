// Appending the introduction document, program folder + "gioithieu.rtf", to the view's document.
// The core reads no file itself: the bytes come through FileBytesSource, which the program fills
// with the Win32 loader (intro/win/file_loader.h) and tools and tests with the native one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/encoding/code_page.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/rtf/rtf_reader.h"
#include "richtext/style/style_sheet.h"

namespace jov::intro {

constexpr std::u16string_view kIntroductionFileName = u"gioithieu.rtf";
// A larger file is no introduction: loading refuses it, and the view stays empty, rather than exhaust
// the 32-bit program's address space. Reading, laying out and the accessible text of the costliest
// generated documents take up to 83 x their size (4 MB of one-letter runs: 331 MB on 64-bit Linux,
// most of it the layout's; bench/pipeline_peak_memory.sh), so 12 MB keeps the whole launcher near
// 1 GB at worst.
constexpr size_t kMaxIntroductionBytes = size_t(12) << 20;

// Reads whole files. A file that is missing, cannot be opened (locked) or is larger than
// kMaxIntroductionBytes gives false and no message.
class FileBytesSource {
public:
    virtual ~FileBytesSource() = default;
    virtual bool readAll(std::u16string_view path, std::string& bytes) const = 0;
};

// std::fopen on the UTF-8 form of the path (for tools and tests; the program uses the Win32 one).
class NativeFileBytesSource final : public FileBytesSource {
public:
    bool readAll(std::u16string_view path, std::string& bytes) const override;
};

struct AppendResult {
    bool fileRead = false;           // false: nothing was appended
    richtext::ReadResult reading;    // the reader's result when the file was read
    bool ok() const { return fileRead && reading.ok(); }
};

// Appends the RTF file at `path` to `document` (never emptying it first).
AppendResult appendRtfFile(std::u16string_view path, const FileBytesSource& files, richtext::Document& document,
                           richtext::StyleSheet& sheet, const richtext::ReadSettings& settings,
                           const richtext::CodePageConverter& converter);

// Appends programFolder + kIntroductionFileName; programFolder ends with a path delimiter.
AppendResult appendIntroduction(std::u16string_view programFolder, const FileBytesSource& files,
                                richtext::Document& document, richtext::StyleSheet& sheet,
                                const richtext::ReadSettings& settings, const richtext::CodePageConverter& converter);

}  // namespace jov::intro
