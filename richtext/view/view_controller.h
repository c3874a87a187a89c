// The read-only rich-text view without its window: the window procedure turns each message into
// one call here and carries out the actions that come back (repaint, cursor, scroll bars, sound,
// copy, drag-out, mouse capture, the 100-ms auto-scroll timer, focus). The controller owns the
// layout of the document, the selection with its hidden caret, the hovered link and the scroll
// state; it paints through the Canvas interface and measures through FontMetrics.
//
// Coordinates are client pixels. The client size given is the area inside the view's border with
// no scroll bar taken off; the controller decides which bars show and lays out for what is left.
//
// Messages and calls: WM_SIZE -> setClientSize (the client rectangle plus the bars now shown);
// WM_LBUTTONDOWN / WM_RBUTTONDOWN -> onMouseDown (with the message time); WM_LBUTTONDBLCLK ->
// onDoubleClick; WM_MOUSEMOVE -> onMouseMove; WM_MOUSELEAVE -> onMouseLeave; WM_xBUTTONUP ->
// onMouseUp; WM_CAPTURECHANGED -> onCaptureLost; WM_SETCURSOR -> cursorAt; WM_KEYDOWN -> onKey;
// WM_CHAR -> onChar; WM_MOUSEWHEEL -> onWheel; WM_VSCROLL / WM_HSCROLL -> onScroll (track
// position for the thumb); WM_TIMER -> onTimer; WM_PAINT -> paint into the off-screen bitmap.
#pragma once
#include <cstdint>
#include <optional>

#include "richtext/document/document.h"
#include "richtext/layout/canvas.h"
#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/selection/hit_test.h"
#include "richtext/selection/selection.h"
#include "richtext/view/painter.h"

namespace jov::richtext {

enum class MouseButton : uint8_t { Left, Right, Middle };
enum Modifier : uint8_t { kShift = 1, kControl = 2, kAlt = 4 };
enum class Key : uint8_t {
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Tab, Enter, Backspace, Delete, Insert, Escape,
    A, C, V, X, Y, Z,
    Other,
};
enum class Cursor : uint8_t { IBeam, Hand, RightArrow, Arrow };
enum class ScrollBar : uint8_t { Vertical, Horizontal };
enum class ScrollKind : uint8_t { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom, End };

// What the platform does after a call, in this order: capture or release the mouse, focus, apply
// the scroll bars, start or stop the timer, set the cursor, beep, copy, start the drag-out, repaint.
struct ViewActions {
    bool takeFocus = false;
    bool captureMouse = false;
    bool releaseMouse = false;
    bool scrollBarsChanged = false;  // read scrollBars() and apply them
    bool startTimer = false;         // the auto-scroll timer, every kAutoScrollIntervalMs
    bool stopTimer = false;
    std::optional<Cursor> cursor;
    bool beep = false;               // a refused change: the system's default sound
    bool copy = false;               // copy selectionRange() of selectionDocument() to the clipboard
    bool startDragOut = false;       // drag the selection out of the view, offering copy only
    std::optional<Rect> repaint;     // client rectangle to repaint

    void repaintAll(int width, int height) { repaint = Rect{0, 0, width, height}; }
    void merge(const ViewActions& other);
};

// One scroll bar as the platform shows it: range 0..size-1, page `page`, thumb at `position`. Its
// unit is a pixel, or as many pixels as keep a document of any height within an int (`pixels`);
// onScroll takes positions in the same unit.
struct ScrollBarState {
    bool visible = false;
    int size = 0, page = 0, position = 0;
    int64_t pixels = 1;  // per unit
    friend bool operator==(const ScrollBarState&, const ScrollBarState&) = default;
};

struct ScrollBars {
    ScrollBarState vertical, horizontal;
};

// System settings the view follows; the platform reads them from the system.
struct ViewSettings {
    uint32_t doubleClickTimeMs = 500;
    int doubleClickWidth = 4, doubleClickHeight = 4;  // how far a triple click may stray
    int dragWidth = 4, dragHeight = 4;                // the drag threshold rectangle
    int verticalBarWidth = 17, horizontalBarHeight = 17;
};

constexpr int kScrollUnit = 10;  // pixels per scroll unit, both directions
constexpr int kMaxScrollRange = 1 << 30;  // the most units a scroll bar is given
constexpr int kAutoScrollIntervalMs = 100;
constexpr int kViewMargin = 5;   // left and right margins; the left one is the line-selection strip
constexpr uint32_t kViewColor = 0xFFFFFF;

class ViewController {
public:
    ViewController(const StyleSheet& sheet, FontMetrics& metrics);

    // The document shown; it must outlive its use here. Lay it out with relayout().
    void setDocument(const Document* document);
    void setSettings(const ViewSettings& settings) { settings_ = settings; }
    // Lays the document out afresh for the current width (after loading), and repaints.
    ViewActions relayout();
    ViewActions setClientSize(int width, int height);

    ViewActions onMouseDown(MouseButton button, Point point, uint8_t modifiers, uint32_t timeMs);
    ViewActions onDoubleClick(MouseButton button, Point point, uint8_t modifiers, uint32_t timeMs);
    // leftDown: whether the left button is held.
    ViewActions onMouseMove(Point point, uint8_t modifiers, bool leftDown);
    ViewActions onMouseUp(MouseButton button, Point point, uint8_t modifiers);
    ViewActions onMouseLeave();
    ViewActions onCaptureLost();
    ViewActions onKey(Key key, uint8_t modifiers);
    ViewActions onChar(char16_t c);
    // delta: wheel delta (120 a notch, + away from the user); wheelLines: the system setting,
    // negative for "one screen at a time".
    ViewActions onWheel(int delta, int wheelLines);
    ViewActions onScroll(ScrollBar bar, ScrollKind kind, int position);
    ViewActions onTimer();

    // What lies under a point: the caret stop, and whether the point is over text or an object,
    // over link text, over the selection, or in the left margin strip.
    struct PointInfo {
        Position position;
        bool overContent = false, overLink = false, overSelection = false, inMarginStrip = false;
    };
    PointInfo pointInfo(Point point);
    Cursor cursorAt(Point point);
    // Paints the part of the view inside `clip`: background, document, selection, marks. When the
    // canvas or the metrics throw, it shows the error instead (paintFailure); what the fallback
    // itself throws goes to the caller.
    void paint(Canvas& canvas, const Rect& clip);

    const Selection& selection() const { return selection_; }
    // The selection in the document that holds it (null when nothing is shown).
    DocRange selectionRange() const { return selection_.range(); }
    const Document* selectionDocument() const;
    const DisplayList& displayList() const { return list_; }
    // Measures for readers of the display list (hit-testing, caret rectangles).
    Layouter& layouter() { return layouter_; }
    const std::optional<HoveredLink>& hoveredLink() const { return hovered_; }
    ScrollBars scrollBars() const;
    DocPoint scrollPosition() const { return scroll_; }
    // The hidden caret's place in client pixels: its x, and the top and bottom of its line (inside a
    // table cell too); empty when nothing is laid out.
    Rect caretClientRect();
    // The area the document is shown in: the client less the visible scroll bars.
    int viewWidth() const;
    int viewHeight() const;

private:
    enum class DragMode : uint8_t { None, Characters, Lines, PressInSelection };

    DocPoint toDocument(Point client) const { return {client.x + scroll_.x, client.y + scroll_.y}; }
    Hit hitAt(Point client);
    bool isLinkUnit(const Position& unit) const;
    const Document* documentAt(const std::vector<CellRef>& path) const;
    ViewActions layoutForSize(bool force);
    ViewActions scrollTo(int x, int64_t y);
    ViewActions scrollBy(int dx, int64_t dy) { return scrollTo(scroll_.x + dx, scroll_.y + dy); }
    ViewActions scrollCaretIntoView();
    ViewActions extendDrag(Point client);
    Point autoScrollStep(Point client) const;
    ViewActions selectionChanged();
    ViewActions moveCaret(Key key, uint8_t modifiers);
    ViewActions updateHover(Point client);
    size_t rootLineAt(Point client) const;

    Layouter layouter_;
    const Document* document_ = nullptr;
    DisplayList list_;
    ViewSettings settings_;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool verticalBar_ = false, horizontalBar_ = false;
    DocPoint scroll_;
    int wheelRemainder_ = 0;

    Selection selection_;
    std::optional<HoveredLink> hovered_;
    std::optional<int> desiredX_;  // kept across vertical caret moves

    DragMode drag_ = DragMode::None;
    Position pressPosition_;
    Point pressPoint_;                 // client
    std::optional<DocRange> startWord_;  // the word a character drag began in
    size_t anchorLine_ = 0;
    Point lastDragPoint_;              // client
    bool timerRunning_ = false;
    std::optional<uint32_t> lastDoubleClickMs_;
    Point lastDoubleClickPoint_;
};

}  // namespace jov::richtext
