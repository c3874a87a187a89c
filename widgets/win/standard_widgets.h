// The classes that the launcher's layout resource uses, registered by their class names.
#pragma once
#include "forms/win/control_registry.h"

namespace jov::widgets {

// TAdvSmoothPanel, TAdvSmoothLabel, TAdvGlassButton, TRichViewEdit (a placeholder until the
// view registers itself) and TRVStyle (a component without a window, read by the view).
void registerStandardWidgets(forms::ControlRegistry& registry);

}  // namespace jov::widgets
