// Windows' decoding of 8-bit text where there is no Windows: the single-byte pages come from the
// built-in tables (exactly Windows' values, every byte defined, Vietnamese 1258 and Hebrew 1255
// without composition of combining marks); the double-byte pages 932, 936, 949, 950 and 1361 go
// through iconv, with Windows' values for the single bytes that iconv lacks. Like Windows with
// MB_ERR_INVALID_CHARS, a run with a lead byte that has no valid trail byte is refused whole.
// Known difference: Windows maps the user-defined areas of the double-byte pages to private-use
// characters, which iconv refuses; such runs take the fallback path.
#pragma once
#include <map>
#include <mutex>

#include "richtext/encoding/code_page.h"

namespace jov::richtext {

class IconvCodePageConverter final : public CodePageConverter {
public:
    explicit IconvCodePageConverter(int ansiCodePage = 1252) : ansiCodePage_(ansiCodePage) {}
    ~IconvCodePageConverter() override;
    IconvCodePageConverter(const IconvCodePageConverter&) = delete;
    IconvCodePageConverter& operator=(const IconvCodePageConverter&) = delete;

    bool decode(int codePage, std::string_view bytes, std::u16string& out) const override;
    int ansiCodePage() const override { return ansiCodePage_; }

private:
    bool decodeDoubleByte(int codePage, std::string_view bytes, std::u16string& out) const;
    bool iconvDecode(int codePage, std::string_view bytes, std::u16string& out) const;

    int ansiCodePage_;
    mutable std::mutex mutex_;
    mutable std::map<int, void*> handles_;  // code page -> iconv_t, opened on first use
};

}  // namespace jov::richtext
