// Windows' own decoding of 8-bit text: MultiByteToWideChar, refusing invalid double-byte sequences.
#include <windows.h>

#include <climits>

#include "richtext/encoding/system_code_page.h"

namespace jov::richtext {

namespace {

// Appends to `out` or leaves its text as it was. Each run is converted in two passes, one to count
// the units and one to write them.
class WinCodePageConverter final : public CodePageConverter {
public:
    bool decode(int codePage, std::string_view bytes, std::u16string& out) const override {
        // Settled here because MultiByteToWideChar returns 0 for a zero length, which the check
        // below would take for a failure.
        if (bytes.empty()) return true;
        if (bytes.size() > size_t(INT_MAX)) return false;
        // The symbol page takes no flags (ERROR_INVALID_FLAGS otherwise); it never fails.
        const DWORD flags = codePage == CP_SYMBOL ? 0 : MB_ERR_INVALID_CHARS;
        // With a null buffer the call just counts units, so a refused run returns before `out` is
        // touched.
        const int length = MultiByteToWideChar(UINT(codePage), flags, bytes.data(), int(bytes.size()), nullptr, 0);
        if (length <= 0) return false;
        const size_t start = out.size();
        out.resize(start + size_t(length));
        const int written = MultiByteToWideChar(UINT(codePage), flags, bytes.data(), int(bytes.size()),
                                                reinterpret_cast<wchar_t*>(out.data() + start), length);
        if (written != length) {
            // Cuts off the units added above, so the caller's earlier text stands alone again.
            out.resize(start);
            return false;
        }
        return true;
    }
    int ansiCodePage() const override { return int(GetACP()); }
};

}  // namespace

const CodePageConverter& systemCodePageConverter() {
    static const WinCodePageConverter converter;
    return converter;
}

}  // namespace jov::richtext
