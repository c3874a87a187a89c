// How the copy command opens the clipboard for writing, without the platform: another program may
// hold it for a moment, so the opening is tried up to kClipboardOpenAttempts times, the n-th failed
// attempt followed by a pause of n * kClipboardPauseStepMs (250, 500, 750, 1000 ms: 2.5 s at most).
// The opening before it, for emptying the clipboard, is tried once: when it fails the copy fails at
// once, before anything on the clipboard has changed.
#pragma once
#include <string>
#include <string_view>

namespace jov::richtext {

constexpr int kClipboardOpenAttempts = 5;
constexpr int kClipboardPauseStepMs = 250;

// open() -> bool tries once; pause(ms) waits. True once open() has succeeded.
template <class Open, class Pause>
bool openClipboardWithRetries(Open&& open, Pause&& pause) {
    for (int attempt = 1;; ++attempt) {
        if (open()) return true;
        if (attempt == kClipboardOpenAttempts) return false;
        pause(kClipboardPauseStepMs * attempt);
    }
}

// The error a copy raises when the clipboard cannot be opened; systemText is the system's message.
inline std::u16string cannotOpenClipboardMessage(std::u16string_view systemText) {
    return u"Cannot open clipboard: " + std::u16string(systemText);
}

}  // namespace jov::richtext
