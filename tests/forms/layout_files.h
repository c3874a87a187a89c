// Reading layout resources for the tests: the main window's own and the fixtures.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace jov::forms {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string mainWindowLayout() { return readFile(JOV_SOURCE_DIR "/resources/jov80p.layout"); }

}  // namespace jov::forms
