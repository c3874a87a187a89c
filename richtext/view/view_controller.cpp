/*
 * Holds the state of a read-only rich-text view and turns input into changes of it: the selection,
 * the hovered link, the scroll offset and the two scroll bars. Client points become document
 * points by adding the scroll offset, a hit test turns them into positions, and the handlers move
 * the selection's anchor and caret from there. Nothing touches a window; the handlers return
 * ViewActions, and results of inner steps are merged into one. Scrolling funnels through scrollTo,
 * which clamps against the current layout, so the layout and the bar flags must be up to date
 * before it runs. A drag spans several calls: a press picks the mode, moves and timer ticks extend
 * the selection, and release or loss of capture ends it.
 */
#include "richtext/view/view_controller.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/user_error.h"
#include "richtext/document/item_text.h"
#include "richtext/selection/caret_moves.h"
#include "richtext/selection/hit_test.h"
#include "richtext/selection/text_walk.h"

namespace jov::richtext {

namespace {

// Stands in when no document is set, so layout has something to work on. It needs one lasting
// address, because layoutForSize compares addresses to decide whether a layout can be kept.
const Document kEmptyDocument;

constexpr int kWheelDelta = 120;       // one notch
constexpr int kLinesPerTwoUnits = 3;   // a notch scrolls 2 units per 3 lines of the system setting
constexpr int kFarAutoScroll = 20;     // beyond this many pixels outside, auto-scroll goes faster
constexpr int kNearAutoScrollUnits = 1, kFarAutoScrollUnits = 10;

}  // namespace

// Flags add up and are never cleared, repaint areas grow to cover both, and the cursor of the
// later result wins when it has one.
void ViewActions::merge(const ViewActions& o) {
    takeFocus |= o.takeFocus;
    captureMouse |= o.captureMouse;
    releaseMouse |= o.releaseMouse;
    scrollBarsChanged |= o.scrollBarsChanged;
    startTimer |= o.startTimer;
    stopTimer |= o.stopTimer;
    if (o.cursor) cursor = o.cursor;
    beep |= o.beep;
    copy |= o.copy;
    startDragOut |= o.startDragOut;
    if (o.repaint) repaint = repaint ? repaint->united(*o.repaint) : *o.repaint;
}

ViewController::ViewController(const StyleSheet& sheet, FontMetrics& metrics)
    : layouter_(sheet, metrics) {}

// The layout, selection and hovered link refer to the old document, so they are dropped together.
// The bar flags stay as the first guess for the next layout. A timer still running is stopped by
// the next onTimer, which finds no drag in progress.
void ViewController::setDocument(const Document* document) {
    document_ = document;
    list_ = {};
    selection_ = {};
    hovered_.reset();
    desiredX_.reset();
    drag_ = DragMode::None;
    scroll_ = {};
}

// Forced, because the contents may have changed behind the same pointer and at the same width,
// which the test in layoutForSize cannot see.
ViewActions ViewController::relayout() { return layoutForSize(true); }

// Not forced: when only the height changes and the bars stay as they are, the existing layout is
// kept.
ViewActions ViewController::setClientSize(int width, int height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
    return layoutForSize(false);
}

int ViewController::viewWidth() const {
    return std::max(0, clientWidth_ - (verticalBar_ ? settings_.verticalBarWidth : 0));
}

int ViewController::viewHeight() const {
    return std::max(0, clientHeight_ - (horizontalBar_ ? settings_.horizontalBarHeight : 0));
}

// Settles the layout and the two bars together, then brings the scroll offset back into range.
ViewActions ViewController::layoutForSize(bool force) {
    const Document& doc = document_ ? *document_ : kEmptyDocument;
    // Showing a bar narrows or shortens the view, which may call for the other bar; starting from
    // the bars shown now settles in one layout unless something changed.
    bool vertical = verticalBar_, horizontal = horizontalBar_;
    // Example: a 400 by 300 client with no bars and a layout 500 high needs the vertical bar, so
    // round two lays out at 400 - 17 = 383 and ends if the needs stay the same. A bar can change
    // the layout so that it is no longer needed, and the limit of four rounds keeps such a case
    // from going on forever.
    for (int round = 0; round < 4; ++round) {
        const int width = std::max(0, clientWidth_ - (vertical ? settings_.verticalBarWidth : 0));
        const int height = std::max(0, clientHeight_ - (horizontal ? settings_.horizontalBarHeight : 0));
        // Only the width shapes the layout, so a round that changes just the height reuses it.
        // Clearing force after the first layout keeps later rounds from repeating it at the same
        // width.
        if (force || list_.document != &doc || list_.layoutWidth != width) {
            list_ = layouter_.layout(doc, width);
            force = false;
        }
        const bool needVertical = list_.height > height, needHorizontal = list_.width > width;
        if (needVertical == vertical && needHorizontal == horizontal) break;
        vertical = needVertical;
        horizontal = needHorizontal;
    }
    // Stored before scrollTo, which takes its limits from viewWidth and viewHeight, and these read
    // the flags.
    verticalBar_ = vertical;
    horizontalBar_ = horizontal;
    // Passing the old offset back clamps it, as the new layout may be shorter or narrower.
    // scrollTo reports nothing when the offset stays, yet the range or page may differ, so the
    // bars and the repaint are requested regardless.
    ViewActions a = scrollTo(scroll_.x, scroll_.y);
    a.scrollBarsChanged = true;
    a.repaintAll(clientWidth_, clientHeight_);
    return a;
}

namespace {

// A bar over `extent` pixels, in pixels while they fit kMaxScrollRange, else in the fewest pixels
// per unit that fit it.
ScrollBarState barState(bool visible, int64_t extent, int page, int64_t position) {
    // Subtracting 1 first lets an extent of exactly kMaxScrollRange keep one pixel per unit. An
    // extent of 3,000,000,000 gives 1 + 2 = 3 pixels per unit and a size of 1,000,000,000.
    const int64_t pixels = 1 + std::max<int64_t>(0, extent - 1) / kMaxScrollRange;
    // The size rounds up so that a partly filled last unit still counts; the page rounds down but
    // stays at least 1.
    return {visible, int((extent + pixels - 1) / pixels), int(std::max<int64_t>(1, page / pixels)),
            int(position / pixels), pixels};
}

}  // namespace

ScrollBars ViewController::scrollBars() const {
    ScrollBars bars;
    bars.vertical = barState(verticalBar_, list_.height, viewHeight(), scroll_.y);
    bars.horizontal = barState(horizontalBar_, list_.width, viewWidth(), scroll_.x);
    return bars;
}

// Accepts out-of-range goals, so callers may pass a negative offset or a huge one to mean an end.
// When the content fits the view the limit is 0. An offset that does not move yields no actions,
// which spares a repaint.
ViewActions ViewController::scrollTo(int x, int64_t y) {
    ViewActions a;
    const int maxX = std::max(0, list_.width - viewWidth());
    const int64_t maxY = std::max<int64_t>(0, list_.height - viewHeight());
    DocPoint to{std::clamp(x, 0, maxX), std::clamp<int64_t>(y, 0, maxY)};
    if (to == scroll_) return a;
    scroll_ = to;
    a.scrollBarsChanged = true;
    a.repaintAll(clientWidth_, clientHeight_);
    return a;
}

// Moves no further than needed. With the view at 0 and 300 high, a caret from 480 to 500 gives y =
// 500 - 300 = 200. On the last line the goal is the full height, which scrollTo cuts back to the
// lowest offset.
ViewActions ViewController::scrollCaretIntoView() {
    DocRect caret = caretRectInRoot(layouter_, list_, selection_.caret);
    if (caret.empty()) return {};
    int x = scroll_.x;
    int64_t y = scroll_.y;
    // On the first or last line the margin above or below comes into sight as well.
    if (caret.top < y) y = caret.top <= list_.lines.front().top ? 0 : caret.top;
    else if (caret.bottom > y + viewHeight())
        y = caret.bottom >= list_.lines.back().bottom() ? list_.height : caret.bottom - viewHeight();
    // Sideways the caret also keeps kViewMargin clear: a caret at x = 5 asks for offset 0, so the
    // strip at the left shows again.
    if (caret.left < x + kViewMargin) x = caret.left - kViewMargin;
    else if (caret.right > x + viewWidth() - kViewMargin) x = caret.right - viewWidth() + kViewMargin;
    return scrollTo(x, y);
}

Rect ViewController::caretClientRect() {
    if (!document_) return {};
    const DocRect caret = caretRectInRoot(layouter_, list_, selection_.caret);
    return caret.empty() ? Rect{} : toCanvas(caret, {-scroll_.x, -scroll_.y}, {0, 0, clientWidth_, clientHeight_});
}

Hit ViewController::hitAt(Point client) { return hitTest(layouter_, list_, toDocument(client)); }

// A point below the last line counts as on it. The empty case is answered first because size() - 1
// would wrap around; the 0 it returns is no valid index, so callers that index with it check for
// lines beforehand.
size_t ViewController::rootLineAt(Point client) const {
    if (list_.lines.empty()) return 0;
    return std::min(list_.lineAtOrBelow(toDocument(client).y), list_.lines.size() - 1);
}

// The path leads through table cells to a nested document; an empty path means the root. Null
// comes back when nothing is shown or the path leads to no list, so callers must test the result.
const Document* ViewController::documentAt(const std::vector<CellRef>& path) const {
    if (!document_) return nullptr;
    const DisplayList* list = listAt(list_, path);
    return list ? list->document : nullptr;
}

const Document* ViewController::selectionDocument() const { return documentAt(selection_.range().path); }

// A link is recognised by its style: an item with text whose style has jump set. The range check
// comes before the item is indexed.
bool ViewController::isLinkUnit(const Position& unit) const {
    const Document* doc = documentAt(unit.path);
    if (!doc || unit.at.item < 0 || size_t(unit.at.item) >= doc->items.size()) return false;
    const Item& item = doc->items[size_t(unit.at.item)];
    return hasText(item) && layouter_.textStyle(item.styleNo).jump;
}

// A hit carries two places: the caret stop, where the caret would go, and the unit under the
// pointer. Selection and link tests use the unit, and only over content, so blank space beside a
// link does not count as the link.
ViewController::PointInfo ViewController::pointInfo(Point client) {
    PointInfo info;
    info.inMarginStrip = client.x < kViewMargin;
    if (!document_) return info;
    const Hit hit = hitAt(client);
    info.position = hit.position;
    info.overContent = hit.overContent;
    info.overSelection = hit.overContent && selection_.contains(hit.unit);
    info.overLink = hit.overContent && isLinkUnit(hit.unit);
    return info;
}

// The order of tests is the precedence: a selected link shows the arrow, not the hand, because a
// press there may start a drag-out instead of a new selection.
Cursor ViewController::cursorAt(Point client) {
    const PointInfo info = pointInfo(client);
    if (info.inMarginStrip) return Cursor::RightArrow;
    if (info.overSelection) return Cursor::Arrow;
    if (info.overLink) return Cursor::Hand;
    return Cursor::IBeam;
}

ViewActions ViewController::selectionChanged() {
    ViewActions a;
    a.repaintAll(clientWidth_, clientHeight_);
    return a;
}

// The cases are tried in order: paragraph after a double click, whole lines from the margin strip,
// Shift to extend, a press on the selection, then a fresh caret. Buttons other than the left only
// take focus here; the right one acts on release.
ViewActions ViewController::onMouseDown(MouseButton button, Point point, uint8_t modifiers, uint32_t timeMs) {
    ViewActions a;
    a.takeFocus = true;
    if (button != MouseButton::Left || !document_) return a;
    a.captureMouse = true;
    desiredX_.reset();
    lastDragPoint_ = point;
    pressPoint_ = point;
    const Hit hit = hitAt(point);

    // A press soon after a double click, near it: the paragraph.
    if (lastDoubleClickMs_ && timeMs - *lastDoubleClickMs_ <= settings_.doubleClickTimeMs &&
        std::abs(point.x - lastDoubleClickPoint_.x) <= settings_.doubleClickWidth / 2 &&
        std::abs(point.y - lastDoubleClickPoint_.y) <= settings_.doubleClickHeight / 2) {
        // Used up at once, so that a fourth quick press is handled as an ordinary one.
        lastDoubleClickMs_.reset();
        if (const Document* doc = documentAt(hit.position.path)) {
            DocRange paragraph = paragraphAround(*doc, hit.position.at);
            selection_.anchor = {hit.position.path, paragraph.start};
            selection_.caret = {hit.position.path, paragraph.end};
        }
        // No drag mode is set, so moving with the button still held leaves the paragraph selected.
        drag_ = DragMode::None;
        a.merge(selectionChanged());
        return a;
    }
    lastDoubleClickMs_.reset();

    if (point.x < kViewMargin && !list_.lines.empty()) {  // the margin strip: whole lines
        const size_t line = rootLineAt(point);
        const DocRange range = lineRange(list_, line);
        // Shift extends by lines only from an anchor in the root document, since the strip works
        // on root lines. With the anchor inside a table cell the press starts a new line
        // selection.
        if ((modifiers & kShift) && selection_.anchor.path.empty()) {
            anchorLine_ = std::min(list_.lineOfPosition(selection_.anchor.at.item, selection_.anchor.at.offset),
                                   list_.lines.size() - 1);
            a.merge(extendDrag(point));
        } else {
            anchorLine_ = line;
            selection_.anchor = {{}, range.start};
            selection_.caret = {{}, range.end};
        }
        drag_ = DragMode::Lines;
        a.merge(selectionChanged());
        return a;
    }

    // A word left from an earlier drag would make extendDrag snap to it.
    startWord_.reset();
    if (modifiers & kShift) {
        pressPosition_ = selection_.anchor;
        selection_.caret = hit.position;
        drag_ = DragMode::Characters;
    } else if (!selection_.empty() && hit.overContent && selection_.contains(hit.unit)) {
        // The selection must survive for now, since collapsing it would lose what is to be
        // dragged. onMouseMove turns this mode into a drag-out past the threshold, and onMouseUp
        // turns it into a plain click.
        drag_ = DragMode::PressInSelection;  // maybe the start of a drag-out
        return a;
    } else {
        selection_.collapseTo(hit.position);
        pressPosition_ = hit.position;
        drag_ = DragMode::Characters;
        const Document* doc = documentAt(hit.position.path);
        // The word is remembered only for a press inside it and when the unit and the caret stop
        // lie in the same document, as its range is later compared with positions there. Without
        // it the drag goes by characters.
        if (doc && hit.overContent && hit.unit.path == hit.position.path && insideWord(*doc, hit.unit.at))
            startWord_ = wordAround(*doc, hit.unit.at);
    }
    a.merge(selectionChanged());
    return a;
}

ViewActions ViewController::onDoubleClick(MouseButton button, Point point, uint8_t modifiers, uint32_t timeMs) {
    ViewActions a;
    a.takeFocus = true;
    if (button != MouseButton::Left || !document_) return a;
    const Hit hit = hitAt(point);
    // The caret stop may fall on the far side of the letter under the pointer, so the unit decides
    // the word where there is one.
    const Position& at = hit.overContent ? hit.unit : hit.position;
    if (const Document* doc = documentAt(at.path)) {
        DocRange word = wordAround(*doc, at.at);
        selection_.anchor = {at.path, word.start};
        selection_.caret = {at.path, word.end};
    }
    // Starts the wait for a third press. onMouseDown subtracts the times as unsigned 32-bit
    // values, so a clock that wraps still works: from 0xFFFFFF00 to 0x64 gives 356 ms.
    lastDoubleClickMs_ = timeMs;
    lastDoubleClickPoint_ = point;
    drag_ = DragMode::None;
    desiredX_.reset();
    a.merge(selectionChanged());
    return a;
}

// Recomputes the selection from the fixed start of the drag and the current point, so going back
// shrinks it again. Serves mouse moves, timer ticks and Shift presses in the margin strip.
ViewActions ViewController::extendDrag(Point client) {
    ViewActions a;
    const Selection before = selection_;
    // The second condition is for the Shift press in the strip, which comes here before the mode
    // is set to Lines.
    if (drag_ == DragMode::Lines || (drag_ == DragMode::None && client.x < kViewMargin)) {
        if (list_.lines.empty()) return a;
        const size_t line = rootLineAt(client);
        const DocRange from = lineRange(list_, anchorLine_), to = lineRange(list_, line);
        if (line >= anchorLine_) {
            selection_.anchor = {{}, from.start};
            selection_.caret = {{}, to.end};
        } else {
            selection_.anchor = {{}, from.end};
            selection_.caret = {{}, to.start};
        }
    } else {
        const Hit hit = hitAt(client);
        const Position& target = hit.position;
        const Document* doc = documentAt(target.path);
        // Inside the first word the drag goes by characters, beyond it by whole words. With the
        // word at 4 to 7 and the press at 5, a target of 6 selects 5 to 6. A target of 10 anchors
        // at 4 and extends to a word end; a target of 2 anchors at 7 and extends back to a word
        // start.
        if (startWord_ && doc && target.path == pressPosition_.path) {
            const auto& path = target.path;
            if (target.at >= startWord_->start && target.at <= startWord_->end) {
                selection_.anchor = pressPosition_;
                selection_.caret = target;
            } else if (target.at > startWord_->end) {
                selection_.anchor = {path, startWord_->start};
                selection_.caret = {path, wordEndAtOrAfter(*doc, target.at)};
            } else {
                selection_.anchor = {path, startWord_->end};
                selection_.caret = {path, wordStartAtOrBefore(*doc, target.at)};
            }
        } else {
            // The drag has left the document it began in. An earlier step may have moved the
            // anchor to a word edge, so it goes back to the pressed place.
            if (startWord_) selection_.anchor = pressPosition_;
            selection_.caret = target;
        }
    }
    // timerRunning_ mirrors the platform's timer, so a start or stop is requested only when the
    // pointer crosses the edge, not on each move.
    const bool outside = autoScrollStep(client) != Point{};
    if (outside && !timerRunning_) {
        timerRunning_ = true;
        a.startTimer = true;
    } else if (!outside && timerRunning_) {
        timerRunning_ = false;
        a.stopTimer = true;
    }
    if (!(before.anchor == selection_.anchor && before.caret == selection_.caret)) a.merge(selectionChanged());
    return a;
}

ViewActions ViewController::onMouseMove(Point point, uint8_t modifiers, bool leftDown) {
    ViewActions a;
    // Until the threshold is passed nothing changes, not even the cursor. With a width of 4, a
    // move of 2 pixels is still a click and one of 3 starts the drag-out.
    if (leftDown && drag_ == DragMode::PressInSelection) {
        if (std::abs(point.x - pressPoint_.x) > settings_.dragWidth / 2 ||
            std::abs(point.y - pressPoint_.y) > settings_.dragHeight / 2) {
            drag_ = DragMode::None;
            a.startDragOut = true;
            a.releaseMouse = true;
        }
        return a;
    }
    if (leftDown && (drag_ == DragMode::Characters || drag_ == DragMode::Lines)) {
        lastDragPoint_ = point;
        return extendDrag(point);
    }
    // Hover and cursor are left alone while a drag extends the selection, as those branches have
    // returned already.
    a.merge(updateHover(point));
    a.cursor = cursorAt(point);
    return a;
}

ViewActions ViewController::updateHover(Point client) {
    ViewActions a;
    std::optional<HoveredLink> now;
    if (document_ && client.x >= kViewMargin) {
        const Hit hit = hitAt(client);
        if (hit.overContent && isLinkUnit(hit.unit)) {
            // isLinkUnit has already found this document and checked the item index, so neither is
            // tested again.
            const int linkNo = documentAt(hit.unit.path)->linkOn(size_t(hit.unit.at.item));
            // A numbered link is identified by its number alone, with -1 for the item, so moving
            // between items of one link compares equal and causes no repaint. Text without a link
            // number is told apart by its item.
            now = HoveredLink{hit.unit.path, linkNo, linkNo >= 0 ? -1 : hit.unit.at.item};
        }
    }
    if (now != hovered_) {
        hovered_ = now;
        a.repaintAll(clientWidth_, clientHeight_);
    }
    return a;
}

ViewActions ViewController::onMouseLeave() {
    ViewActions a;
    if (hovered_) {
        hovered_.reset();
        a.repaintAll(clientWidth_, clientHeight_);
    }
    return a;
}

ViewActions ViewController::onMouseUp(MouseButton button, Point point, uint8_t modifiers) {
    ViewActions a;
    if (!document_) return a;
    // A right click on the selection keeps it; elsewhere it moves the caret to the click and drops
    // the selection.
    if (button == MouseButton::Right) {
        const Hit hit = hitAt(point);
        if (!(hit.overContent && selection_.contains(hit.unit))) {
            selection_.collapseTo(hit.position);
            a.merge(selectionChanged());
        }
        return a;
    }
    if (button != MouseButton::Left) return a;
    if (drag_ == DragMode::PressInSelection) {  // pressed in the selection and let go: a plain click
        selection_.collapseTo(hitAt(point).position);
        a.merge(selectionChanged());
    }
    // The drag and timer state is cleared before the platform releases the mouse, so the
    // onCaptureLost that follows finds nothing left to stop.
    drag_ = DragMode::None;
    a.releaseMouse = true;
    if (timerRunning_) {
        timerRunning_ = false;
        a.stopTimer = true;
    }
    a.cursor = cursorAt(point);
    return a;
}

// The selection stays as far as the drag had brought it; only the drag and its timer end.
ViewActions ViewController::onCaptureLost() {
    ViewActions a;
    drag_ = DragMode::None;
    if (timerRunning_) {
        timerRunning_ = false;
        a.stopTimer = true;
    }
    return a;
}

// How far one auto-scroll tick moves for a drag at `client`: 1 unit up to kFarAutoScroll pixels
// outside an edge, 10 further out; sideways only when there is something to scroll to.
Point ViewController::autoScrollStep(Point client) const {
    // Valid pixels run from 0 to size - 1, so at == size is already 1 outside. With a size of 300,
    // a point at 300 gives 10 pixels, one at 320 is 21 outside and gives 100, and one at -1 gives
    // -10.
    auto units = [](int at, int size) {
        const int outside = at < 0 ? -at : at >= size ? at - size + 1 : 0;
        if (outside == 0) return 0;
        const int n = outside <= kFarAutoScroll ? kNearAutoScrollUnits : kFarAutoScrollUnits;
        return (at < 0 ? -n : n) * kScrollUnit;
    };
    return {horizontalBar_ ? units(client.x, viewWidth()) : 0, units(client.y, viewHeight())};
}

// Keeps the selection growing while the pointer rests outside the view. A tick that arrives after
// the drag has ended, or with the pointer back inside, only asks for the timer to stop.
ViewActions ViewController::onTimer() {
    ViewActions a;
    const Point step = autoScrollStep(lastDragPoint_);
    if ((drag_ != DragMode::Characters && drag_ != DragMode::Lines) || step == Point{}) {
        if (timerRunning_) {
            timerRunning_ = false;
            a.stopTimer = true;
        }
        return a;
    }
    // Scrolling comes first: the same client point then lies over another part of the document,
    // and extendDrag reaches it.
    a.merge(scrollBy(step.x, step.y));
    a.merge(extendDrag(lastDragPoint_));
    return a;
}

ViewActions ViewController::onKey(Key key, uint8_t modifiers) {
    ViewActions a;
    const bool ctrl = modifiers & kControl, shift = modifiers & kShift;
    switch (key) {
    case Key::Up:
    case Key::Down:
        // Scrolls the view and leaves the caret and selection where they are.
        if (ctrl) return scrollBy(0, key == Key::Up ? -kScrollUnit : kScrollUnit);
        return moveCaret(key, modifiers);
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown: return moveCaret(key, modifiers);
    case Key::C:
        if (ctrl && !shift) a.copy = !selection_.empty() && document_;
        return a;
    case Key::Insert:
        if (ctrl) a.copy = !selection_.empty() && document_;
        else if (shift) a.beep = true;  // paste
        return a;
    case Key::V:
    case Key::X:
    case Key::Y:
    case Key::Z: a.beep = ctrl; return a;  // paste, cut, redo, undo: refused, cut copies nothing
    case Key::Tab:
    case Key::Enter:
    case Key::Backspace:
    case Key::Delete: a.beep = true; return a;
    case Key::A:
    case Key::Escape:
    case Key::Other: return a;
    }
    return a;
}

// 0x7F is what Ctrl+Backspace sends, and onKey has beeped for that key already.
ViewActions ViewController::onChar(char16_t c) {
    ViewActions a;
    // Control characters arrive for keys that onKey has answered already (Tab, Enter, Ctrl+C...).
    a.beep = c >= 0x20 && c != 0x7F;
    return a;
}

// Works out a target from the caret, then moves the caret there; the anchor follows unless Shift
// is held. An arrow key without Shift starts from the caret even when text is selected, not from
// the selection's edge.
ViewActions ViewController::moveCaret(Key key, uint8_t modifiers) {
    ViewActions a;
    const bool ctrl = modifiers & kControl, shift = modifiers & kShift;
    // The list that holds the caret, which is a cell's own list inside a table. Home and End work
    // on its lines, so it must have at least one.
    const DisplayList* list = listAt(list_, selection_.caret.path);
    if (!document_ || !list || !list->document || list->lines.empty()) return a;
    const Document& doc = *list->document;
    const Position caret = selection_.caret;
    Position target = caret;
    bool keepX = false;
    switch (key) {
    case Key::Left: target = stepBackward(list_, caret, ctrl); break;
    case Key::Right: target = stepForward(list_, caret, ctrl); break;
    case Key::Up:
    case Key::Down: {
        // The remembered x is in root coordinates, so it holds across cells and tables.
        const int x = desiredX_.value_or(caretRectInRoot(layouter_, list_, caret).left);
        const auto next = key == Key::Up ? lineAbove(layouter_, list_, caret, x) : lineBelow(layouter_, list_, caret, x);
        if (next) target = *next;
        // Keeps the x the run of moves began with, not the one the caret landed on. Starting at x
        // = 300 and passing a line that ends at 120, the caret returns to 300 on the next long
        // line.
        desiredX_ = x;
        keepX = true;
        break;
    }
    case Key::Home:
    case Key::End: {
        // Ctrl goes to the ends of the whole document, so the path is cleared and a caret in a
        // table cell leaves it.
        if (ctrl) {
            target.path.clear();
            target.at = key == Key::Home ? documentStart(*document_) : documentEnd(*document_);
            break;
        }
        const size_t line = std::min(list->lineOfPosition(caret.at.item, caret.at.offset), list->lines.size() - 1);
        const DocRange range = lineRange(*list, line);
        target.at = key == Key::Home ? range.start : range.end;
        // A wrapped line's end is the next line's start; stay on this line, before its last space.
        if (key == Key::End && !list->lines[line].lastInParagraph) target.at = previousStop(doc, range.end);
        break;
    }
    case Key::PageUp:
    case Key::PageDown: {
        const DocRect rect = caretRectInRoot(layouter_, list_, caret);
        const int x = desiredX_.value_or(rect.left);
        const int page = std::max(kScrollUnit, viewHeight());
        // Keeps the goal within the document, so paging past an end lands on the first or last
        // line.
        const int64_t y = std::clamp<int64_t>(rect.top + (key == Key::PageUp ? -page : page), 0,
                                              std::max<int64_t>(0, list_.height - 1));
        target = hitTest(layouter_, list_, {x, y}).position;
        // Scrolling by the same page keeps the caret at its height in the view: from top 450 at
        // offset 400 to about 750 at 700. The hit test above uses document coordinates, so the
        // scroll does not disturb it.
        a.merge(scrollBy(0, key == Key::PageUp ? -page : page));
        desiredX_ = x;
        keepX = true;
        break;
    }
    default: break;
    }
    // A move other than up, down or by page gives the next vertical move a new x to start from.
    if (!keepX) desiredX_.reset();
    selection_.caret = target;
    if (!shift) selection_.anchor = target;
    a.merge(scrollCaretIntoView());
    a.merge(selectionChanged());
    return a;
}

ViewActions ViewController::onWheel(int delta, int wheelLines) {
    if (wheelLines == 0 || !document_) return {};
    if (wheelLines < 0 || wheelLines > 1000) {  // one screen per notch
        wheelRemainder_ += delta;
        // Division rounds toward zero and the rest keeps its sign, so both directions behave
        // alike: -180 gives one page down and leaves -60 for the next message.
        const int pages = wheelRemainder_ / kWheelDelta;
        wheelRemainder_ -= pages * kWheelDelta;
        return scrollBy(0, -pages * std::max(kScrollUnit, viewHeight()));
    }
    // Pixels times kWheelDelta * kLinesPerTwoUnits, so that partial notches add up.
    constexpr int kScale = kWheelDelta * kLinesPerTwoUnits;
    // One notch at 3 lines adds 120 * 3 * 2 * 10 = 7200, and 7200 / 360 is 20 pixels. A quarter
    // notch of 30 gives 5 pixels. At 1 line a notch gives 6 pixels and leaves 240 to carry over.
    wheelRemainder_ += delta * wheelLines * 2 * kScrollUnit;
    const int pixels = wheelRemainder_ / kScale;
    wheelRemainder_ -= pixels * kScale;
    // A positive delta means away from the user, which moves toward the top, hence the minus.
    return scrollBy(0, -pixels);
}

ViewActions ViewController::onScroll(ScrollBar bar, ScrollKind kind, int position) {
    const bool vertical = bar == ScrollBar::Vertical;
    const int64_t current = vertical ? scroll_.y : scroll_.x;
    const int page = std::max(kScrollUnit, vertical ? viewHeight() : viewWidth());
    const ScrollBarState state = vertical ? scrollBars().vertical : scrollBars().horizontal;
    int64_t to = current;
    switch (kind) {
    case ScrollKind::LineUp: to = current - kScrollUnit; break;
    case ScrollKind::LineDown: to = current + kScrollUnit; break;
    case ScrollKind::PageUp: to = current - page; break;
    case ScrollKind::PageDown: to = current + page; break;
    // The position comes in bar units, so it is multiplied back into pixels: at 3 pixels per unit,
    // position 1000 is offset 3000.
    case ScrollKind::ThumbTrack:
    case ScrollKind::ThumbPosition:
        // The thumb at its end shows the end, whatever pixels a unit stands for.
        to = position >= state.size - state.page ? INT64_MAX / 2 : position * state.pixels;
        break;
    case ScrollKind::Top: to = 0; break;
    case ScrollKind::Bottom: to = INT64_MAX / 2; break;
    case ScrollKind::End: return {};
    }
    // scrollTo takes x as an int, so a goal such as INT64_MAX / 2 is limited first; a bare cast
    // would keep only its low bits.
    return vertical ? scrollTo(scroll_.x, to) : scrollTo(int(std::clamp<int64_t>(to, 0, INT_MAX)), scroll_.y);
}

// Draws the display list shifted by the negated scroll offset. Without a document only the
// background is drawn.
void ViewController::paint(Canvas& canvas, const Rect& clip) {
    try {
        canvas.fillRect(clip, Color::fromRgb(kViewColor));
        if (!document_) return;
        PaintState state;
        state.selection = selection_.range();
        state.hovered = hovered_;
        paintDisplayList(canvas, layouter_, list_, {-scroll_.x, -scroll_.y}, clip, state);
    } catch (...) {
        // Whatever was drawn before the failure goes under the view's background again.
        canvas.reset();
        canvas.fillRect(clip, Color::fromRgb(kViewColor));
        // Called inside the handler because the exception being reported is current only there.
        paintFailure(canvas, layouter_.metrics(), currentErrorMessage(u"unknown failure"));
    }
}

}  // namespace jov::richtext
