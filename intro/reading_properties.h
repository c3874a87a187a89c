// The introduction view's reading properties, RichViewEdit1's RTFReadProperties.* in the main
// window's layout resource, read into the RTF reader's settings (richtext/rtf/rtf_read_settings.h).
#pragma once
#include <string>
#include <vector>

#include "forms/layout_resource.h"
#include "richtext/rtf/rtf_read_settings.h"

namespace jov::intro {

// Reads RTFReadProperties.* of `richViewEdit` over the reader's defaults. Unknown settings or values
// are listed in `problems` (when given) and leave the default.
richtext::ReadSettings readSettingsFrom(const forms::LayoutObject& richViewEdit,
                                        std::vector<std::string>* problems = nullptr);

}  // namespace jov::intro
