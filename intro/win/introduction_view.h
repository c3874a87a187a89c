// The introduction view in the main window: the classes that build RichViewEdit1 (TRichViewEdit)
// and RVStyle1 (TRVStyle, its sheet filled with the designed styles of the layout resource), and
// what the window's creation handler FormCreate does with them.
#pragma once
#include <string_view>

#include "forms/win/control_registry.h"
#include "widgets/win/rich_view_control.h"

namespace jov::intro {

// Registers the view (TRichViewEdit) and its style sheet (TRVStyle).
void registerIntroductionView(forms::ControlRegistry& registry);

// FormCreate's work: empties the view's document, appends programFolder + "gioithieu.rtf" read as
// RTF under the view's reading settings (RTFReadProperties), and lays the document out for the
// view's width. A file that is missing, locked, empty or broken leaves what could be read, and no
// message: the result is not examined.
void loadIntroduction(widgets::RichViewControl& control, std::u16string_view programFolder);

}  // namespace jov::intro
