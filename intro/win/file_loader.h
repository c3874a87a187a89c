// The program's file loader: whole files read with the Win32 API, opened for reading with writing
// by others denied, as the introduction is read.
#pragma once
#include "intro/introduction_loader.h"

namespace jov::intro {

class Win32FileBytesSource final : public FileBytesSource {
public:
    bool readAll(std::u16string_view path, std::string& bytes) const override;
};

}  // namespace jov::intro
