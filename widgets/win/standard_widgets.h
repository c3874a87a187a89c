// The classes that the launcher's layout resource uses, registered by their class names.
#pragma once
#include "forms/win/control_registry.h"

namespace jov::widgets {

// TAdvSmoothPanel, TAdvSmoothLabel and TAdvGlassButton. The view and its style sheet are the
// introduction's to register (intro/win/introduction_view.h).
void registerStandardWidgets(forms::ControlRegistry& registry);

}  // namespace jov::widgets
