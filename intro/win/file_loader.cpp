/*
 * Reads a file in one go: it opens the file, checks the size against kMaxIntroductionBytes, then
 * reads in pieces until that size or an early end of file is reached.
 */
#include "intro/win/file_loader.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace jov::intro {

bool Win32FileBytesSource::readAll(std::u16string_view path, std::string& bytes) const {
    const std::wstring widePath(path.begin(), path.end());
    // FILE_SHARE_READ only: others may read along, nobody may write while we read.
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    LARGE_INTEGER size{};
    // A file over the limit is not read at all: the result is false and `bytes` keeps what it
    // held.
    if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && uint64_t(size.QuadPart) <= kMaxIntroductionBytes) {
        bytes.assign(size_t(size.QuadPart), '\0');
        size_t done = 0;
        ok = true;
        while (done < bytes.size()) {
            DWORD read = 0;
            // ReadFile counts in a DWORD, so each call asks for at most 1,048,576 bytes; 1,500,000
            // bytes take a second request for the remaining 451,424.
            const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
            if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) {
                ok = false;
                break;
            }
            if (read == 0) break;  // the file shrank meanwhile
            done += read;
        }
        // Cuts off the zero filler beyond the last byte read; after a failed read the part already
        // fetched stays, though the result is false.
        bytes.resize(done);
    }
    CloseHandle(file);
    return ok;
}

}  // namespace jov::intro
