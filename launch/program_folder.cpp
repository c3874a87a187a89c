/*
 * Derives the program folder from the executable's path by cutting the text, without touching the
 * disk.
 */
#include "launch/program_folder.h"

namespace jov::launch {

std::u16string programFolderOf(std::u16string_view executablePath) {
    std::u16string_view path = executablePath.substr(0, kMaxModulePath);
    size_t delimiter = path.find_last_of(u"\\:");
    // Without a delimiter the folder is empty, and names joined to it stay relative.
    if (delimiter == std::u16string_view::npos) return {};
    return std::u16string(path.substr(0, delimiter + 1));
}

std::u16string programFolder(const ModulePath& modulePath) {
    return programFolderOf(modulePath.executablePath());
}

}  // namespace jov::launch
