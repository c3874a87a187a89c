// The introduction view for UI Automation: a Document control with the Text pattern (its text, ranges
// by character, word, line, paragraph and document, the selection, bounding rectangles), answering
// WM_GETOBJECT for UiaRootObjectId. The range logic is portable (richtext/view/text_range.h); this is
// the COM shell over it. Objects outlive the view while a client holds them: the view disconnects
// its provider when its window goes, and they fail from then on.
//
// uiautomationcore.dll is no known DLL: it is loaded from the system folder on the first request, and
// without it the request gets the default answer (the MSAA object then stands for the view).
#pragma once
#include <windows.h>

namespace jov::richtext {

class RichView;
class ViewUiaProvider;

// Answers WM_GETOBJECT for UiaRootObjectId with the view's provider (made into `provider` on the
// first request); false when UI Automation is not there or the request is another.
bool answerUiaRequest(RichView& view, ViewUiaProvider*& provider, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Hands the provider back to UI Automation for `window` (null once the window is gone), cuts it
// off its view and lets it go.
void disconnectUia(HWND window, ViewUiaProvider*& provider);
// Tells UI Automation clients that the selection changed (nothing when none asked for the view).
void notifyUiaSelectionChanged(ViewUiaProvider* provider);

}  // namespace jov::richtext
