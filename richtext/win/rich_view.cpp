/*
 * Each window message becomes a call of the controller, whose answer, a ViewActions, apply carries
 * out in a fixed order and follows by bringing the system caret up to date. The controller is made
 * on first use; code that must not bring it to life tests controller_ instead of calling
 * controller(). Size, layout and scroll bars feed one another, since showing a bar sends a new
 * WM_SIZE: fullSize_ and applyingBars_ stop that circle. Several Win32 calls made here send
 * messages straight back into handleMessage, so state is set before they run.
 */
#include "richtext/win/rich_view.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/win/gdi.h"
#include "common/win/paint_buffer.h"
#include "common/win/system_library.h"
#include "richtext/win/clipboard.h"
#include "richtext/win/drag_source.h"
#include "richtext/win/gdi_canvas.h"
#include "richtext/win/view_cursors.h"

namespace jov::richtext {
namespace {

constexpr UINT_PTR kAutoScrollTimer = 1;

// Client coordinates go negative when the mouse is captured and dragged left of or above the
// window: each half passes through short so that 0xFFFF becomes -1, not 65535.
Point pointOf(LPARAM lParam) { return {int(short(LOWORD(lParam))), int(short(HIWORD(lParam)))}; }

// The high bit marks a key held down and makes the short negative. The state is that of the
// message being handled, not of this instant.
bool keyDown(int key) { return GetKeyState(key) < 0; }

uint8_t keyModifiers() {
    return uint8_t((keyDown(VK_SHIFT) ? kShift : 0) | (keyDown(VK_CONTROL) ? kControl : 0) |
                   (keyDown(VK_MENU) ? kAlt : 0));
}

// The message itself carries Shift and Ctrl but has no bit for Alt, which comes from the keyboard
// state.
uint8_t mouseModifiers(WPARAM wParam) {
    return uint8_t(((wParam & MK_SHIFT) ? kShift : 0) | ((wParam & MK_CONTROL) ? kControl : 0) |
                   (keyDown(VK_MENU) ? kAlt : 0));
}

// Letters come as virtual-key codes, equal to the capital whether or not Shift is down. Keys not
// listed still reach the controller, as Key::Other.
Key keyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_BACK: return Key::Backspace;
    case VK_DELETE: return Key::Delete;
    case VK_INSERT: return Key::Insert;
    case VK_ESCAPE: return Key::Escape;
    case 'A': return Key::A;
    case 'C': return Key::C;
    case 'V': return Key::V;
    case 'X': return Key::X;
    case 'Y': return Key::Y;
    case 'Z': return Key::Z;
    default: return Key::Other;
    }
}

// One switch serves both bars, because the horizontal codes have the same values as the vertical
// ones (SB_LINELEFT is SB_LINEUP, SB_RIGHT is SB_BOTTOM).
std::optional<ScrollKind> scrollKindOf(WORD code) {
    switch (code) {
    case SB_LINEUP: return ScrollKind::LineUp;
    case SB_LINEDOWN: return ScrollKind::LineDown;
    case SB_PAGEUP: return ScrollKind::PageUp;
    case SB_PAGEDOWN: return ScrollKind::PageDown;
    case SB_THUMBTRACK: return ScrollKind::ThumbTrack;
    case SB_THUMBPOSITION: return ScrollKind::ThumbPosition;
    case SB_TOP: return ScrollKind::Top;
    case SB_BOTTOM: return ScrollKind::Bottom;
    case SB_ENDSCROLL: return ScrollKind::End;
    default: return std::nullopt;
    }
}

// A snapshot, taken once when controller() makes the controller; wheelScrollLines and
// isDoubleClick ask the system each time.
ViewSettings systemViewSettings() {
    ViewSettings settings;
    settings.doubleClickTimeMs = GetDoubleClickTime();
    settings.doubleClickWidth = GetSystemMetrics(SM_CXDOUBLECLK);
    settings.doubleClickHeight = GetSystemMetrics(SM_CYDOUBLECLK);
    settings.dragWidth = GetSystemMetrics(SM_CXDRAG);
    settings.dragHeight = GetSystemMetrics(SM_CYDRAG);
    settings.verticalBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    settings.horizontalBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    return settings;
}

int wheelScrollLines() {
    // Stays at 3 if the system does not answer.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The setting "one page at a time" is WHEEL_PAGESCROLL, the largest UINT, and is passed on as
    // -1. Real counts are capped, so 5000 becomes 1000 and none turns negative as an int.
    return lines == WHEEL_PAGESCROLL ? -1 : int(std::min<UINT>(lines, 1000));
}

}  // namespace

RichView::RichView(RichViewHost& host, const HWND& window, std::wstring accessibleName)
    : host_(host), window_(window), accessibleName_(std::move(accessibleName)) {}

RichView::~RichView() {
    // Goes first, while the view is whole: clients may hold the provider longer than the view
    // lives, and it points back here. After WM_DESTROY the provider is already null and this does
    // nothing.
    disconnectUia(hwnd(), uiaProvider_);
    if (hwnd()) KillTimer(hwnd(), kAutoScrollTimer);
    if (theme_) CloseThemeData(static_cast<HTHEME>(theme_));
}

void RichView::openTheme() {
    if (theme_) CloseThemeData(static_cast<HTHEME>(theme_));
    // The order of the tests counts: the theme functions are reached only when there is a window
    // and the library was found. A null theme_ leaves the classic edge in place.
    theme_ = hwnd() && win::systemLibrary("uxtheme.dll") && IsAppThemed() ? OpenThemeData(hwnd(), L"Edit") : nullptr;
}

void RichView::paintThemedBorder() {
    if (!theme_ || !(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
    const win::WindowDc window(hwnd(), true);
    if (!window) return;
    const HDC dc = window.get();
    RECT outer{};
    GetWindowRect(hwnd(), &outer);
    // A window DC starts at the window's own corner, so the screen rectangle is moved there: (300,
    // 200)-(700, 500) becomes (0, 0)-(400, 300).
    OffsetRect(&outer, -outer.left, -outer.top);
    // Only the border: the scroll bars and the client area inside it keep what they show.
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    ExcludeClipRect(dc, outer.left + edgeX, outer.top + edgeY, outer.right - edgeX, outer.bottom - edgeY);
    DrawThemeBackground(static_cast<HTHEME>(theme_), dc, EP_EDITTEXT, ETS_NORMAL, &outer, nullptr);
}

StyleSheet& RichView::styleSheet() {
    // Asked for once and kept as a pointer, so the host's sheet must stay at its address while the
    // view is in use.
    if (!sheet_) sheet_ = &host_.styleSheet();
    return *sheet_;
}

ViewController& RichView::controller() {
    if (!controller_) {
        controller_ = std::make_unique<ViewController>(styleSheet(), fonts_);
        controller_->setSettings(systemViewSettings());
        controller_->setDocument(&document_);
        // No real size is -1, so onSize cannot take its early return. Without this, a size
        // recorded before the controller existed would not reach it.
        fullSize_ = {-1, -1};
        onSize();
    }
    return *controller_;
}

void RichView::clear() {
    accessible_.documentChanged();
    document_.clear();
    // Kept pictures are keyed by the address of their Picture. A later picture could be given the
    // address of a deleted one and would then draw the old image.
    pictures_.clear();
    controller().setDocument(&document_);
    apply(controller().relayout());
}

// Called after the document was filled in place, so whatever was derived from its earlier contents
// is dropped before the new layout.
void RichView::format() {
    accessible_.documentChanged();
    pictures_.clear();
    apply(controller().relayout());
}

void RichView::onSize() {
    if (!hwnd()) return;
    // The client area as it would be without scroll bars: the window less its border.
    RECT window{};
    GetWindowRect(hwnd(), &window);
    // The frame is computed around an empty client area and without the scroll bar styles. With a
    // 2-pixel edge it is (-2, -2)-(2, 2), so a 400 x 300 window gives 396 x 296 whether or not
    // bars show.
    const DWORD style = DWORD(GetWindowLongPtrW(hwnd(), GWL_STYLE)) & ~DWORD(WS_VSCROLL | WS_HSCROLL);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, DWORD(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    const SIZE size{std::max(0L, (window.right - window.left) - (frame.right - frame.left)),
                    std::max(0L, (window.bottom - window.top) - (frame.bottom - frame.top))};
    if (size.cx == fullSize_.cx && size.cy == fullSize_.cy) return;  // a scroll bar came or went
    fullSize_ = size;
    accessible_.layoutChanged();
    // With no controller yet the size is merely recorded; controller() resets it and calls again.
    if (controller_) apply(controller_->setClientSize(int(size.cx), int(size.cy)));
}

void RichView::applyScrollBars() {
    // ShowScrollBar and SetScrollInfo can send WM_SIZE before they return, which may lead through
    // apply back to here; the nested call leaves the work to the outer one.
    if (applyingBars_ || !controller_) return;
    applyingBars_ = true;
    const ScrollBars bars = controller_->scrollBars();
    for (const auto& [bar, state] : {std::pair{SB_VERT, bars.vertical}, std::pair{SB_HORZ, bars.horizontal}}) {
        if (state.visible) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // The range includes its maximum: a size of 1000 runs from 0 to 999. With a page of
            // 200 the thumb stops at 999 - 200 + 1 = 800, where the last page ends exactly at the
            // end.
            info.nMax = std::max(0, state.size - 1);
            info.nPage = UINT(std::max(0, state.page));
            info.nPos = state.position;
            ShowScrollBar(hwnd(), bar, TRUE);
            SetScrollInfo(hwnd(), bar, &info, TRUE);
        } else {
            ShowScrollBar(hwnd(), bar, FALSE);
        }
    }
    applyingBars_ = false;
}

void RichView::apply(const ViewActions& actions) {
    if (!hwnd()) return;
    if (actions.captureMouse) SetCapture(hwnd());
    // ReleaseCapture would also end the capture of another window of this thread, hence the test.
    // It sends WM_CAPTURECHANGED at once, so onCaptureLost runs inside this call.
    if (actions.releaseMouse && GetCapture() == hwnd()) ReleaseCapture();
    if (actions.takeFocus && GetFocus() != hwnd()) SetFocus(hwnd());
    if (actions.scrollBarsChanged) applyScrollBars();
    // Setting a timer that already runs under this id replaces it, so repeated starts leave one
    // timer.
    if (actions.startTimer) SetTimer(hwnd(), kAutoScrollTimer, kAutoScrollIntervalMs, nullptr);
    if (actions.stopTimer) KillTimer(hwnd(), kAutoScrollTimer);
    if (actions.cursor) SetCursor(cursorHandle(*actions.cursor));
    if (actions.beep) MessageBeep(MB_OK);
    if (actions.repaint) {
        const RECT area{actions.repaint->left, actions.repaint->top, actions.repaint->right, actions.repaint->bottom};
        InvalidateRect(hwnd(), &area, FALSE);
    }
    // Last, since both may run a loop of their own (the error box, the drag).
    if (actions.copy) host_.runReporting([this] { copySelection(); });
    if (actions.startDragOut) dragOut();
    // Whatever was applied may have scrolled the view or moved the selection, so the caret is
    // checked after every set of actions.
    followCaret();
}

void RichView::copySelection() {
    const Document* document = controller().selectionDocument();
    const DocRange range = controller().selectionRange();
    // With nothing selected the clipboard keeps what it has.
    if (!document || range.empty()) return;
    copyToClipboard(hwnd(), *document, range, styleSheet(), colors_);
}

void RichView::dragOut() {
    const Document* document = controller().selectionDocument();
    const DocRange range = controller().selectionRange();
    if (!document || range.empty()) return;
    dragSelectionOut(*document, range, styleSheet(), colors_);
}

void RichView::paint() {
    const win::PaintBuffer buffer(hwnd());
    if (!buffer.dc()) return;
    const RECT& dirty = buffer.dirty();
    // Must come before the controller paints, as a picture that cannot be drawn falls back on this
    // bitmap.
    pictures_.setInvalidPicture(&styleSheet().invalidPicture);
    GdiCanvas canvas(buffer.dc(), fonts_, pictures_, colors_);
    controller().paint(canvas, {dirty.left, dirty.top, dirty.right, dirty.bottom});  // a failure shows there
}

// The system's double-click area is centred on the first press, hence half of it to each side: a
// width of 4 allows 2 pixels either way. The times are subtracted unsigned, which holds when the
// tick count wraps: presses at 0xFFFFFF00 and 0x00000064 are 356 ms apart.
bool RichView::isDoubleClick(POINT point, DWORD time) const {
    return pressPending_ && time - pressTime_ <= GetDoubleClickTime() &&
           std::abs(point.x - pressPoint_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(point.y - pressPoint_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// A case that returns has finished with the message; one that breaks lets the owner's default
// handling see it too.
LRESULT RichView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        onSize();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done: paint covers the area from its buffer, and a separate erase
        // would flicker.
        return 1;
    case WM_NCPAINT: {
        const LRESULT result = host_.defaultHandling(message, wParam, lParam);  // scroll bars, classic edge
        paintThemedBorder();
        return result;
    }
    case WM_THEMECHANGED:
        openTheme();
        // Nothing moves or changes size; SWP_FRAMECHANGED makes the system work out the frame
        // again and redraw it in the new style.
        SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog Tab, the arrows, Enter and Escape would otherwise be taken for moving the
        // focus or pressing buttons and not arrive as WM_KEYDOWN.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        const Point at = pointOf(lParam);
        // The time the message was posted, so slow handling does not stretch the gap between two
        // presses.
        const DWORD time = DWORD(GetMessageTime());
        if (isDoubleClick(POINT{at.x, at.y}, time)) {
            pressPending_ = false;  // a third press is a press again (the controller's paragraph rule)
            apply(controller().onDoubleClick(MouseButton::Left, at, mouseModifiers(wParam), time));
        } else {
            // Remembered before apply, whose actions may let further messages in.
            pressPending_ = true;
            pressTime_ = time;
            pressPoint_ = POINT{at.x, at.y};
            apply(controller().onMouseDown(MouseButton::Left, at, mouseModifiers(wParam), time));
        }
        return 0;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        apply(controller().onMouseDown(message == WM_RBUTTONDOWN ? MouseButton::Right : MouseButton::Middle,
                                       pointOf(lParam), mouseModifiers(wParam), DWORD(GetMessageTime())));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const MouseButton button = message == WM_LBUTTONUP   ? MouseButton::Left
                                   : message == WM_RBUTTONUP ? MouseButton::Right
                                                             : MouseButton::Middle;
        apply(controller().onMouseUp(button, pointOf(lParam), mouseModifiers(wParam)));
        return 0;  // no context menu
    }
    case WM_CONTEXTMENU:
        // Passed on, the message would climb to the parent window, which might show a menu of its
        // own.
        return 0;
    case WM_MOUSEMOVE:
        // A request for WM_MOUSELEAVE serves once, so it is made again on the first move after the
        // mouse has left; if it fails, the next move tries again.
        if (!trackingLeave_) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd(), 0};
            trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        apply(controller().onMouseMove(pointOf(lParam), mouseModifiers(wParam), (wParam & MK_LBUTTON) != 0));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        apply(controller().onMouseLeave());
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; when that is this window, nothing was lost.
        if (controller_ && reinterpret_cast<HWND>(lParam) != hwnd()) apply(controller_->onCaptureLost());
        return 0;
    case WM_SETCURSOR:
        // Over the border and scroll bars the default handling chooses the cursor. The message
        // carries no position, so the pointer is asked for it.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd()) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(hwnd(), &at);
            SetCursor(cursorHandle(controller().cursorAt({at.x, at.y})));
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        apply(controller().onKey(keyOf(wParam), keyModifiers()));
        return 0;
    case WM_CHAR:
        apply(controller().onChar(char16_t(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        apply(controller().onWheel(GET_WHEEL_DELTA_WPARAM(wParam), wheelScrollLines()));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const std::optional<ScrollKind> kind = scrollKindOf(LOWORD(wParam));
        if (!kind) return 0;
        const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS | SIF_POS;
        GetScrollInfo(hwnd(), bar, &info);  // the 32-bit position: the message's is only 16 bits
        // While the thumb is dragged nPos keeps the last position set and nTrackPos follows the
        // mouse, so both thumb codes pass nTrackPos and the others nPos. At 70000 the message
        // itself would say 4464.
        const int position = *kind == ScrollKind::ThumbTrack ? info.nTrackPos : info.nPos;
        apply(controller().onScroll(message == WM_VSCROLL ? ScrollBar::Vertical : ScrollBar::Horizontal, *kind,
                                    *kind == ScrollKind::ThumbPosition ? info.nTrackPos : position));
        if (*kind == ScrollKind::ThumbTrack) UpdateWindow(hwnd());  // scroll live while the thumb moves
        return 0;
    }
    case WM_TIMER:
        if (wParam == kAutoScrollTimer) apply(controller().onTimer());
        return 0;
    case WM_SETFOCUS:
        // The system has one caret per message queue, so the view takes it with the focus and
        // gives it up in WM_KILLFOCUS.
        followCaret();
        break;
    case WM_KILLFOCUS:
        dropCaret();
        break;
    case WM_GETOBJECT:
        if (LRESULT result = 0; answerUiaRequest(*this, uiaProvider_, wParam, lParam, result)) return result;
        break;  // the MSAA object (Control)
    case WM_DESTROY:
        KillTimer(hwnd(), kAutoScrollTimer);
        // The window still exists here, so the provider can be handed back with its handle; by the
        // time of the destructor the handle may be null.
        disconnectUia(hwnd(), uiaProvider_);
        break;
    default:
        break;
    }
    return host_.defaultHandling(message, wParam, lParam);
}

}  // namespace jov::richtext
