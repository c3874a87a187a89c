"""End-to-end cases of the introduction view (RichViewEdit1) in the running launcher under Wine:
the demo introduction is drawn, a dragged selection copied with Ctrl+C reaches the X clipboard,
link text turns red under the mouse and back, the view keeps Tab, Enter and Space once it has the
focus, and without gioithieu.rtf the view is plain white; a document taller than an int holds keeps its
scroll bar and its end. Run through run_e2e.py like the others.
"""
import os
import struct
import subprocess
import time
import unicodedata
import zlib

from wine_desktop import (WINE64, StandinLog, check, colour_near, end_process, helper, hex_colour,
                          wait_until, windows_path, wine_environment)

# The view's client area in window coordinates: the control at 228,41, 511 x 404, inside a 2-pixel
# sunken border. The scroll bar, when shown, takes the right edge of it.
VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM = 230, 43, 737, 443
TEXT_RIGHT = 712  # left of any scroll bar
MARGIN = 5        # the left margin strip, where a press selects lines
SUBTITLE = "Accounting software for public-sector units \u2013 installation disc"


def is_white(pixel):
    return all(channel >= 250 for channel in pixel)


def text_bands(image, left, top, right, bottom):
    """(first row, last row) of each run of rows that hold anything but white between left and right."""
    bands, start = [], None
    for y in range(top, bottom):
        inked = any(not is_white(image.pixel(x, y)) for x in range(left, right))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            bands.append((start, y - 1))
            start = None
    if start is not None:
        bands.append((start, bottom - 1))
    return bands


def navy_pixels(image, band):
    """How many pixels of a band of rows are the title's navy."""
    top, bottom = band
    return sum(colour_near(image.pixel(x, y), "#000080", 40)
               for y in range(top, bottom + 1) for x in range(VIEW_LEFT, TEXT_RIGHT))


def window_image(case, run, label=None):
    left, top, width, height = case.display.geometry(run.window)
    image = case.display.screenshot().crop(left, top, width, height)
    if label:
        image.save_png(os.path.join(case.artifacts, f"{label}.png"))
    return image


def view_bands(case, run, label=None):
    image = window_image(case, run, label)
    return image, text_bands(image, VIEW_LEFT + MARGIN, VIEW_TOP, TEXT_RIGHT, VIEW_BOTTOM)


def drag(run, start, end, steps=6):
    """Presses the left button at `start`, moves to `end` in steps and releases (window coordinates)."""
    display = run.display
    display.move_pointer(*run.screen_point(*start))
    display.run("xdotool", "mousedown", "1")
    time.sleep(0.2)
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        display.move_pointer(*run.screen_point(x, y))
        time.sleep(0.05)
    display.run("xdotool", "mouseup", "1")
    time.sleep(0.3)


def clipboard_text(display, target="UTF8_STRING"):
    return display.run("xclip", "-o", "-selection", "clipboard", "-t", target, check_result=False)


def clipboard_bytes(display, target):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], capture_output=True,
                            timeout=30, env=dict(os.environ, DISPLAY=display.name))
    return result.stdout


def case_view_introduction(case):
    """The demo introduction is drawn in the view: its lines of text, the navy title, a vertical scroll
    bar for the longer document; no message box. The screenshot is kept with the artefacts."""
    run = case.start(case.medium())
    time.sleep(1.5)
    image, bands = view_bands(case, run, "introduction")
    check(len(bands) >= 8, f"expected the introduction's lines in the view, found {len(bands)} band(s) of ink")
    navy = navy_pixels(image, bands[0])
    check(navy > 50, f"the title's first line has {navy} navy pixel(s), expected the heading in #000080")
    bar = image.pixel(VIEW_RIGHT - 8, (VIEW_TOP + VIEW_BOTTOM) // 2)
    check(not is_white(bar), f"no vertical scroll bar at the view's right edge ({hex_colour(bar)})")
    check(case.display.top_level_windows() == [run.window], "a second top-level window (a message?) is open")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_view_copy(case):
    """Dragging across the subtitle's line and pressing Ctrl+C puts exactly that line on the clipboard,
    as Unicode text that Wine hands to X as UTF8_STRING; a double click then copies the word under the
    mouse, together with the RTF and our own format."""
    run = case.start(case.medium())
    time.sleep(1.0)
    image, bands = view_bands(case, run)
    # The subtitle is the first line under the navy title (which may take two lines).
    plain = [band for band in bands if not navy_pixels(image, band)]
    check(len(plain) < len(bands) and plain, "the introduction's title and subtitle are not drawn")
    top, bottom = plain[0]
    y = (top + bottom) // 2
    run.focus()
    drag(run, (VIEW_LEFT + MARGIN + 4, y), (TEXT_RIGHT - 4, y))
    window_image(case, run, "selection")
    run.keys("ctrl+c")
    copied = wait_until(lambda: clipboard_text(case.display), 10, "text on the X clipboard")
    copied = unicodedata.normalize("NFC", copied).strip()
    check(copied == SUBTITLE, f"the clipboard holds {copied!r}, expected {SUBTITLE!r}")
    # A double click takes the word under the mouse: the subtitle's first word.
    first_ink = next(x for x in range(VIEW_LEFT + MARGIN, TEXT_RIGHT)
                     if any(not is_white(image.pixel(x, row)) for row in range(top, bottom + 1)))
    run.click(first_ink + 12, y, repeat=2)
    run.keys("ctrl+c")
    word = wait_until(lambda: clipboard_text(case.display).strip() != SUBTITLE and clipboard_text(case.display), 10,
                      "the double-clicked word on the clipboard")
    check(word.strip() == "Accounting", f"a double click copied {word!r}, expected 'Accounting'")
    # Wine serves a registered format to X only once the targets have been listed.
    targets = clipboard_text(case.display, "TARGETS").splitlines()
    check("RichView Format" in targets and "text/rtf" in targets, f"the clipboard's targets are {targets}")
    block = clipboard_bytes(case.display, "RichView Format")
    check(len(block) >= 8 and struct.unpack("<I", block[:4])[0] == len(block) - 4 and block[4:8] == b"JRVF",
          f"the clipboard's RichView Format block is {block[:16]!r}... ({len(block)} bytes)")
    # Wine offers "Rich Text Format" to X as text/rtf.
    rtf = clipboard_bytes(case.display, "text/rtf")
    check(rtf.startswith(b"{\\rtf1") and b"Accounting}" in rtf, f"the clipboard's RTF is {rtf[:60]!r}...")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def longest_run(image, colour, tolerance, top, bottom):
    """(length, y, first x) of the longest horizontal run of `colour` in the view's text area."""
    best = (0, 0, 0)
    for y in range(top, bottom):
        length = 0
        for x in range(VIEW_LEFT, TEXT_RIGHT):
            length = length + 1 if colour_near(image.pixel(x, y), colour, tolerance) else 0
            if length > best[0]:
                best = (length, y, x - length + 1)
    return best


def case_view_link_hover(case):
    """A link of the introduction (blue, underlined) is drawn in the sheet's red while the mouse is
    over it, and in blue again once the mouse has left."""
    run = case.start(case.medium())
    time.sleep(1.0)
    run.focus()
    run.click(VIEW_LEFT + 100, VIEW_TOP + 20)
    run.keys("ctrl+End")  # the links are near the end of the document
    case.display.move_pointer(*run.screen_point(600, 20))
    time.sleep(0.5)
    image = window_image(case, run, "links")
    length, y, x = longest_run(image, "#0000FF", 40, VIEW_TOP, VIEW_BOTTOM)
    check(length >= 30, f"no underlined blue link text in the view (longest blue run {length} px)")
    case.display.move_pointer(*run.screen_point(x + length // 2, y - 5))
    time.sleep(0.6)
    hovered = window_image(case, run, "link-hovered")
    red = sum(colour_near(hovered.pixel(i, y), "#FF0000", 60) for i in range(x, x + length))
    check(red >= length * 8 // 10, f"the hovered link's underline has {red} red pixel(s) of {length}")
    case.display.move_pointer(*run.screen_point(600, 20))
    time.sleep(0.6)
    left = window_image(case, run)
    blue = sum(colour_near(left.pixel(i, y), "#0000FF", 40) for i in range(x, x + length))
    check(blue >= length * 8 // 10, f"the link is not blue again after the mouse left ({blue} of {length})")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_view_focus(case):
    """A click gives the view the focus (here in the margin strip, which selects a line), which it
    keeps: Tab, Space, Enter and the arrows then start nothing. A click on the user-guide button still
    works afterwards."""
    from run_e2e import GUIDE, GUIDE_READER, check_log, expected_entry
    medium = case.medium()
    run = case.start(medium)
    log = StandinLog(medium)
    run.focus()
    run.click(VIEW_LEFT + 2, VIEW_TOP + 150)  # in the margin strip, under the right-pointing arrow: a line
    run.keys("Tab", "space", "Return", "Tab", "Tab", "Return", "Down", "space", "shift+Tab", "Return", "Escape",
             "space")
    check_log(log, [])
    check(run.is_shown(), "the launcher is gone after keys in the view")
    run.click(*GUIDE)
    check_log(log, [expected_entry(medium, GUIDE_READER, medium)])
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


LAST_LINE = "\u00a9 2026 JOV. T\u00e0i li\u1ec7u n\u00e0y \u0111i k\u00e8m \u0111\u0129a c\u00e0i \u0111\u1eb7t."


def case_view_keyboard_down(case):
    """Reading with the Down key from the top of the introduction goes through its table and reaches
    the last line: End, Shift+Home and Ctrl+C then copy exactly that line, and the view shows the
    document's end as Ctrl+End does."""
    run = case.start(case.medium())
    time.sleep(1.0)
    run.focus()
    run.click(VIEW_LEFT + MARGIN + 40, VIEW_TOP + 20)
    run.keys("ctrl+Home")
    case.display.run("xdotool", "key", "--clearmodifiers", "--repeat", "150", "--delay", "30", "Down")
    time.sleep(1.0)
    shown = window_image(case, run, "keyboard_down")
    run.keys("End", "shift+Home", "ctrl+c")
    copied = wait_until(lambda: clipboard_text(case.display), 10, "text on the X clipboard")
    copied = unicodedata.normalize("NFC", copied).strip()
    check(copied == LAST_LINE, f"after Down the caret's line is {copied!r}, expected the last line {LAST_LINE!r}")
    run.keys("ctrl+End")
    time.sleep(0.5)
    at_end = window_image(case, run)
    rows = range(VIEW_TOP, VIEW_BOTTOM)
    check(all(shown.pixel(x, y) == at_end.pixel(x, y) for y in rows for x in range(VIEW_LEFT + MARGIN, TEXT_RIGHT, 7)),
          "the view did not follow the caret to the document's end")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


TALL_LAST_LINE = "the last line of a tall document"


def tall_document(paragraphs=33000):
    """Paragraphs each with the largest space before them: a document far taller than an int holds."""
    body = "".join(f"\\pard\\sb2000000000 p{n}\\par\n" for n in range(paragraphs))
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "\\pard " + TALL_LAST_LINE + "\\par}"


def case_view_tall_document(case):
    """A document billions of pixels tall keeps its vertical scroll bar, and Ctrl+End shows its last
    line, which Shift+Home and Ctrl+C then copy."""
    medium = case.medium("tall")
    with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
        document.write(tall_document())
    run = case.start(medium, window_timeout=120)
    time.sleep(1.5)
    image = window_image(case, run, "tall-top")
    bar = image.pixel(VIEW_RIGHT - 8, (VIEW_TOP + VIEW_BOTTOM) // 2)
    check(not is_white(bar), f"no vertical scroll bar for a tall document ({hex_colour(bar)})")
    run.focus()
    run.click(VIEW_LEFT + MARGIN + 40, VIEW_TOP + 20)
    run.keys("ctrl+End")
    time.sleep(1.0)
    _, bands = view_bands(case, run, "tall-end")
    check(bands, "after Ctrl+End the view shows no text")
    run.keys("shift+Home", "ctrl+c")
    copied = wait_until(lambda: clipboard_text(case.display), 10, "text on the X clipboard").strip()
    check(copied == TALL_LAST_LINE, f"after Ctrl+End the caret's line is {copied!r}, expected {TALL_LAST_LINE!r}")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def shift_of(before, after, shift):
    """How many bands of `before` show again `shift` pixels higher in `after`."""
    tops = {top for top, _ in after}
    return sum(top - shift in tops for top, _ in before)


def case_view_scroll(case):
    """A wheel notch scrolls 2 units of 10 pixels (the system's 3 lines); dragging the scroll bar's
    thumb scrolls the view while the button is still held."""
    run = case.start(case.medium())
    time.sleep(1.0)
    run.focus()
    run.click(VIEW_LEFT + 200, VIEW_TOP + 150)
    _, before = view_bands(case, run)
    case.display.run("xdotool", "click", "5")  # one notch towards the user
    time.sleep(0.5)
    _, after = view_bands(case, run, "wheel")
    check(shift_of(before, after, 20) >= 5, f"one wheel notch did not scroll by 20 pixels: {before} -> {after}")
    thumb = (VIEW_RIGHT - 8, VIEW_TOP + 40)
    case.display.move_pointer(*run.screen_point(*thumb))
    case.display.run("xdotool", "mousedown", "1")
    time.sleep(0.2)
    for step in range(1, 7):
        case.display.move_pointer(*run.screen_point(thumb[0], thumb[1] + 10 * step))
        time.sleep(0.1)
    time.sleep(0.3)
    _, dragging = view_bands(case, run, "thumb-held")
    case.display.run("xdotool", "mouseup", "1")
    check(dragging != after and not shift_of(after, dragging, 0) >= len(after) - 1,
          "the view did not scroll while the thumb was dragged")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def solid_png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def solid_dib(width, height, rgb):
    """A 24-bit DIB without file header, as \\dibitmap carries it."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(row) * height, 0, 0, 0, 0) + row * height


def solid_wmf(width, height, rgb):
    """A Windows metafile that fills its window with one colour, as \\wmetafile carries it."""
    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + struct.pack(f"<{len(words)}h", *words)
    colour = rgb[0] | rgb[1] << 8 | rgb[2] << 16
    body = (record(0x020B, 0, 0) + record(0x020C, height, width)              # window origin and extent
            + record(0x02FC, 0, colour & 0xFFFF, colour >> 16, 0)              # a solid brush
            + record(0x012D, 0)                                                # select it
            + record(0x041B, height + 1, width + 1, 0, 0) + record(0x0000))    # rectangle, end
    words = (18 + len(body)) // 2
    return struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 1, 7, 0) + body


def picture_document():
    png, dib, wmf = solid_png(40, 30, (255, 0, 0)), solid_dib(40, 30, (0, 255, 0)), solid_wmf(40, 30, (0, 0, 255))
    return ("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Pictures: "
            + "{\\pict\\pngblip\\picw40\\pich30 " + png.hex() + "} "
            + "{\\pict\\dibitmap0\\picw40\\pich30 " + dib.hex() + "} "
            + "{\\pict\\wmetafile8\\picw1058\\pich794\\picwgoal600\\pichgoal450 " + wmf.hex() + "}\\par "
            # Two pictures that cannot be shown, for the stand-in.
            + "{\\pict\\pngblip 0011} {\\pict}\\par}")


def case_view_auto_scroll(case):
    """Holding a drag selection just above the view scrolls it up every 100 ms, one unit at a time,
    and stops when the button is released."""
    run = case.start(case.medium())
    time.sleep(1.0)
    run.focus()
    run.click(VIEW_LEFT + 200, VIEW_TOP + 150)
    run.keys("ctrl+End")
    time.sleep(0.3)
    _, before = view_bands(case, run)
    display = case.display
    display.move_pointer(*run.screen_point(VIEW_LEFT + 200, VIEW_TOP + 100))
    display.run("xdotool", "mousedown", "1")
    for y in (VIEW_TOP + 60, VIEW_TOP + 20, VIEW_TOP - 10):  # 10 pixels above: the slow speed
        display.move_pointer(*run.screen_point(VIEW_LEFT + 200, y))
        time.sleep(0.05)
    time.sleep(1.5)
    display.run("xdotool", "mouseup", "1")
    time.sleep(0.3)
    _, held = view_bands(case, run, "auto-scrolled")
    time.sleep(0.5)
    _, later = view_bands(case, run)
    shifts = [shift for shift in range(20, 400, 10) if shift_of(before, held, -shift) >= 3]
    check(held != before and shifts,
          f"holding the drag above the view did not scroll it up by whole units: {before} -> {held}")
    check(later == held, "the view went on scrolling after the button was released")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_view_pictures(case):
    """A PNG (GDI+), a DIB and a Windows metafile of the document are drawn, each in its colour, and
    two pictures that cannot be shown as the layout's stand-in (a grey frame round a red cross); the
    PNG, selected alone and copied, goes to the clipboard as a bitmap and no text, and so does a stand-in."""
    medium = case.medium()
    with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
        document.write(picture_document())
    run = case.start(medium)
    time.sleep(1.5)
    image = window_image(case, run, "pictures")
    for colour, what in (("#FF0000", "PNG"), ("#00FF00", "DIB"), ("#0000FF", "metafile")):
        count = sum(colour_near(image.pixel(x, y), colour, 30)
                    for y in range(VIEW_TOP, VIEW_TOP + 80) for x in range(VIEW_LEFT, TEXT_RIGHT))
        check(count >= 40 * 30 * 8 // 10, f"the {what} picture shows {count} pixel(s) of {colour}, expected 40 x 30")
    # The stand-ins on the line below the pictures: each a 32 x 32 frame (151 grey pixels) and a cross (9 red).
    below = 2 + max(y for y in range(VIEW_TOP, VIEW_TOP + 80) for x in range(VIEW_LEFT, TEXT_RIGHT)
                    if colour_near(image.pixel(x, y), "#00FF00", 30))
    area = [(x, y) for y in range(below, below + 60) for x in range(VIEW_LEFT, TEXT_RIGHT)]
    grey = [(x, y) for x, y in area if colour_near(image.pixel(x, y), "#808080", 20)]
    crosses = sum(colour_near(image.pixel(x, y), "#FF0000", 30) for x, y in area)
    check(len(grey) >= 2 * 140 and crosses >= 2 * 8,
          f"the stand-ins show {len(grey)} grey and {crosses} red pixel(s), expected two frames and crosses")
    # A double click on a picture selects it; copied, it goes as a picture and without any text.
    red = next((x, y) for y in range(VIEW_TOP, VIEW_TOP + 80) for x in range(VIEW_LEFT, TEXT_RIGHT)
               if colour_near(image.pixel(x, y), "#FF0000", 30))
    run.focus()
    run.click(red[0] + 20, red[1] + 15, repeat=2)
    run.keys("ctrl+c")
    targets = wait_until(lambda: clipboard_text(case.display, "TARGETS").split(), 10, "the copied picture")
    check("image/bmp" in targets and "UTF8_STRING" not in targets and "RichView" in targets,
          f"the copied picture offers {targets}, expected a bitmap and our format without text")
    picture = clipboard_bytes(case.display, "image/bmp")
    check(picture[:2] == b"BM" and struct.unpack("<ii", picture[18:26]) == (40, 30),
          f"the copied bitmap starts {picture[:26]!r}, expected a 40 x 30 BMP")
    # The stand-in, copied alone, goes as the layout's 32 x 32 bitmap.
    corner = min(grey, key=lambda point: (point[0], point[1]))
    run.click(corner[0] + 16, corner[1] + 16, repeat=2)
    run.keys("ctrl+c")
    wait_until(lambda: clipboard_bytes(case.display, "image/bmp")[18:26] == struct.pack("<ii", 32, 32), 10,
               "the copied stand-in as a 32 x 32 bitmap")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


BUSY_CLIPBOARD_MESSAGE = "Cannot open clipboard: Access denied."


def box_text(case, reader):
    """The lines of text of the launcher's message box, read by a helper inside the same Wine prefix."""
    output = os.path.join(case.temp, "box.txt")
    done = subprocess.run([WINE64, reader, windows_path(output)], env=wine_environment(case.args.prefix, case.display.name),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    check(done.returncode == 0, f"the box reader found no message box (exit code {done.returncode})")
    with open(output, encoding="utf-8") as text:
        return [line.strip() for line in text if line.strip()]


def case_view_busy_clipboard(case):
    """While another program holds the clipboard open, Ctrl+C shows the error box titled with the
    application title, saying "Cannot open clipboard: " and the system's text, and the launcher carries on;
    the selection stays, so a later Ctrl+C copies it."""
    holder = helper(case, "view_clipboard_holder.exe")
    reader = helper(case, "view_box_reader.exe")
    run = case.start(case.medium())
    time.sleep(1.0)
    image, bands = view_bands(case, run)
    plain = [band for band in bands if not navy_pixels(image, band)]
    check(plain, "the introduction's subtitle is not drawn")
    y = sum(plain[0]) // 2
    run.focus()
    drag(run, (VIEW_LEFT + MARGIN + 4, y), (TEXT_RIGHT - 4, y))

    marker = os.path.join(case.temp, "holding")
    with open(os.path.join(case.artifacts, "holder.log"), "ab") as log:
        held = subprocess.Popen([WINE64, holder, windows_path(marker)], stdout=log, stderr=subprocess.STDOUT,
                                env=wine_environment(case.args.prefix, case.display.name))
        try:
            wait_until(lambda: os.path.exists(marker), 30, "the holder to open the clipboard")
            run.keys("ctrl+c")
            box = run.wait_for_error_box("Jov10s", timeout=10)
            case.save_screen("busy-clipboard")
            shown = box_text(case, reader)
            check(shown == [BUSY_CLIPBOARD_MESSAGE], f"the error box says {shown!r}, expected {BUSY_CLIPBOARD_MESSAGE!r}")
            run.close_error_box(box)
            check(held.wait(30) == 0, "the holder did not hold the clipboard")
        finally:
            end_process(held)
    run.focus(park=(TEXT_RIGHT - 4, y))
    run.keys("ctrl+c")
    copied = wait_until(lambda: clipboard_text(case.display), 10, "text on the X clipboard")
    check(unicodedata.normalize("NFC", copied).strip() == SUBTITLE, f"after the error the clipboard holds {copied!r}")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_view_drag_out(case):
    """Dragging the selection out of the view and dropping it on the panel changes nothing: the drag
    offers a copy only, the launcher goes on answering, and the selection is still there to copy."""
    from run_e2e import GUIDE, GUIDE_READER, check_log, expected_entry
    medium = case.medium()
    run = case.start(medium)
    time.sleep(1.0)
    image, bands = view_bands(case, run)
    plain = [band for band in bands if not navy_pixels(image, band)]
    check(plain, "the introduction's subtitle is not drawn")
    y = sum(plain[0]) // 2
    run.focus()
    drag(run, (VIEW_LEFT + MARGIN + 4, y), (TEXT_RIGHT - 4, y))
    middle = ((VIEW_LEFT + TEXT_RIGHT) // 2, y)
    drag(run, middle, (120, 400), steps=10)
    time.sleep(0.5)
    case.save_screen("after-drop")
    check(case.display.top_level_windows() == [run.window], "a second top-level window is open after the drop")
    run.focus(park=middle)
    run.keys("ctrl+c")
    copied = wait_until(lambda: clipboard_text(case.display), 10, "text on the X clipboard")
    check(unicodedata.normalize("NFC", copied).strip() == SUBTITLE, f"after the drop the clipboard holds {copied!r}")
    run.click(*GUIDE)
    check_log(StandinLog(medium), [expected_entry(medium, GUIDE_READER, medium)])
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_view_broken_introduction(case):
    """An empty gioithieu.rtf leaves the view white, and so does one over the loader's cap of 12 MB
    (kMaxIntroductionBytes), however good; a document cut off inside an open group shows what was read
    before the cut. None shows a message."""
    readable = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Read this\\par}"
    for name, content, inked in (("empty", "", False),
                                 ("over-the-cap", readable + " " * ((12 << 20) + 1 - len(readable)), False),
                                 ("cut-off", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Read {\\b before", True)):
        medium = case.medium(name)
        with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
            document.write(content)
        run = case.start(medium)
        time.sleep(2.0)
        _, bands = view_bands(case, run, name)
        check(bool(bands) == inked, f"{name} introduction: {len(bands)} band(s) of ink in the view")
        check(case.display.top_level_windows() == [run.window], f"{name} introduction: a message is shown")
        run.alt_f4()
        check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")
        run.close()  # its wineserver leaves before the next run starts one


def case_view_empty(case):
    """Without gioithieu.rtf the view's whole client area is white: no text, no scroll bar, no message."""
    run = case.start(case.medium(with_introduction=False))
    time.sleep(2.0)
    image = window_image(case, run, "empty-view")
    stray = [(x, y) for y in range(VIEW_TOP, VIEW_BOTTOM, 3) for x in range(VIEW_LEFT, VIEW_RIGHT, 3)
             if not is_white(image.pixel(x, y))]
    check(not stray, f"{len(stray)} sampled pixel(s) of the empty view are not white, e.g. "
          + ", ".join(f"{x},{y} {hex_colour(image.pixel(x, y))}" for x, y in stray[:5]))
    check(case.display.top_level_windows() == [run.window], "a second top-level window (a message?) is open")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


# The five Vietnamese tone marks, which code page 1258 keeps as combining characters after the letter.
TONE_MARKS = "\u0300\u0301\u0303\u0309\u0323"
VIETNAMESE_INTRODUCTION = (
    "PHẦN MỀM KẾ TOÁN HCSN JOV 10.0",
    "Phần mềm kế toán dành cho các đơn vị hành chính sự nghiệp. Trình cài đặt để sẵn trên đĩa; "
    "hãy đọc kỹ hướng dẫn sử dụng trước khi cài đặt.",
    "Ở Ủ Ỹ Ợ Ặ Ộ Ữ Ễ Ẫ Ắ Ờ Ỳ ở ủ ỹ ợ ặ ộ ữ ễ ẫ ắ ờ ỳ",
)


def code_page_1258(text):
    """`text` as Windows stores it in code page 1258: a letter the page has is one byte (among them
    the letters with circumflex, breve or horn), the other tone marks a combining byte after it."""
    encoded = b""
    for char in text:
        try:
            encoded += char.encode("cp1258")
        except UnicodeEncodeError:
            letter = unicodedata.normalize("NFD", char)
            base = unicodedata.normalize("NFC", "".join(c for c in letter if c not in TONE_MARKS))
            encoded += (base + "".join(c for c in letter if c in TONE_MARKS)).encode("cp1258")
    return encoded


def vietnamese_document(escape):
    """The introduction in RTF, each paragraph's non-ASCII text written by `escape`."""
    title, body, letters = (escape(paragraph) for paragraph in VIETNAMESE_INTRODUCTION)
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset163 Tahoma;}"
            "{\\f1\\froman\\fcharset163 Times New Roman;}}"
            f"\\pard\\qc\\sa120\\f0\\fs32\\b {title}\\b0\\par"
            f"\\pard\\qj\\sa120\\f1\\fs28 {body}\\par"
            f"\\pard\\f0\\fs28 {letters}\\par}}")


def case_view_code_page_1258(case):
    """A Vietnamese introduction stored in code page 1258 (tone marks as combining bytes) is drawn
    pixel for pixel as its twin written with Unicode escapes of the precomposed letters."""
    shots = {}
    for name, escape in (("code-page-1258", lambda text: "".join(
                              chr(byte) if byte < 0x80 else f"\\'{byte:02x}" for byte in code_page_1258(text))),
                         ("unicode-escapes", lambda text: "".join(
                              char if ord(char) < 0x80 else f"\\u{ord(char)}?" for char in text))):
        medium = case.medium(name)
        with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
            document.write(vietnamese_document(escape))
        run = case.start(medium)
        time.sleep(1.5)
        shots[name] = window_image(case, run, name)
        run.alt_f4()
        check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")
        run.close()  # its wineserver leaves before the next run starts one
    first, second = shots.values()
    view = [(x, y) for y in range(VIEW_TOP, VIEW_BOTTOM) for x in range(VIEW_LEFT, VIEW_RIGHT)]
    inked = sum(not is_white(first.pixel(x, y)) for x, y in view)
    check(inked > 2000, f"the code page 1258 introduction shows only {inked} inked pixel(s)")
    differing = sum(first.pixel(x, y) != second.pixel(x, y) for x, y in view)
    check(differing == 0, f"{differing} pixel(s) of the view differ between the code page 1258 introduction "
          "and its Unicode twin (screenshots kept with the artefacts)")
def many_fonts_document(count=12000):
    """An introduction of `count` one-letter runs, each in a size, face and style of its own."""
    faces = ("Arial", "Times New Roman", "Courier New", "Tahoma")
    runs = []
    for index in range(count):
        size = 16 + index // 16  # half-points, growing down the document
        style = ("", "\\b", "\\i", "\\b\\i")[index % 4]
        runs.append(f"{{\\f{index // 4 % 4}\\fs{size}{style} x}}")
        if index % 64 == 63:
            runs.append("\\par\n")
    table = "".join(f"{{\\f{number} {face};}}" for number, face in enumerate(faces))
    return f"{{\\rtf1\\ansi{{\\fonttbl{table}}}\\f0\\fs24 Many fonts\\par\n" + "".join(runs) + "}"


def gdi_objects(case, helper):
    """(fonts, all) GDI objects of the running launcher, counted by the probe."""
    report = os.path.join(case.temp, "gdi-count.txt")
    result = subprocess.run([WINE64, helper, "Jovarel Setup", windows_path(report)], timeout=120,
                            env=wine_environment(case.args.prefix, case.display.name),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(result.returncode == 0, f"the GDI probe failed with exit code {result.returncode}")
    with open(report, encoding="ascii") as counts:
        values = dict(line.split() for line in counts if line.strip())
    return int(values["fonts"]), int(values["all"])


def case_view_many_fonts(case):
    """An introduction with 12,000 distinct sizes and styles: the launcher holds a bounded number of GDI
    objects, and every control looks as it does with the demo introduction, the view showing text."""
    probe = helper(case, "gdi_probe.exe")
    run = case.start(case.medium("demo"))
    time.sleep(2.0)
    demo = window_image(case, run, "demo")
    _, demo_objects = gdi_objects(case, probe)
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")
    run.close()

    medium = case.medium("many-fonts")
    with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
        document.write(many_fonts_document())
    run = case.start(medium, window_timeout=240)  # measuring 12,000 fonts takes a while under Wine
    time.sleep(3.0)
    fonts, objects = gdi_objects(case, probe)
    print(f"GDI objects: {demo_objects} with the demo introduction, {objects} ({fonts} fonts) with 12,000 fonts")
    check(objects <= demo_objects + 300, f"{objects} GDI objects ({fonts} fonts) with a document of 12,000 fonts, "
          f"{demo_objects} with the demo introduction")
    image, bands = view_bands(case, run, "many-fonts")
    check(bands, "the view shows no text")
    # Everything but the view is drawn as with the demo introduction.
    differing = [(x, y) for y in range(0, image.height, 2) for x in range(0, image.width, 2)
                 if not (VIEW_LEFT - 4 <= x < VIEW_RIGHT + 4 and VIEW_TOP - 4 <= y < VIEW_BOTTOM + 4)
                 and not colour_near(image.pixel(x, y), hex_colour(demo.pixel(x, y)), 8)]
    check(not differing, f"{len(differing)} sampled pixel(s) outside the view differ from the demo run, e.g. "
          + ", ".join(f"{x},{y}" for x, y in differing[:5]))
    check(case.display.top_level_windows() == [run.window], "a second top-level window (a message?) is open")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


VIEW_CASES = {
    "view_introduction": case_view_introduction,
    "view_copy": case_view_copy,
    "view_link_hover": case_view_link_hover,
    "view_focus": case_view_focus,
    "view_scroll": case_view_scroll,
    "view_auto_scroll": case_view_auto_scroll,
    "view_pictures": case_view_pictures,
    "view_busy_clipboard": case_view_busy_clipboard,
    "view_drag_out": case_view_drag_out,
    "view_broken_introduction": case_view_broken_introduction,
    "view_empty": case_view_empty,
    "view_code_page_1258": case_view_code_page_1258,
    "view_many_fonts": case_view_many_fonts,
    "view_keyboard_down": case_view_keyboard_down,
    "view_tall_document": case_view_tall_document,
}
