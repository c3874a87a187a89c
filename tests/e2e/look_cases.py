"""End-to-end case of the launcher's look, sampled from screenshots: the title's text in its gradient
over the panel, a glass button's border, body, shine, glow and focus mark, and the captions, the
reader installer's on two lines. Run through run_e2e.py like the others.

The colours are the layout resource's; the shapes are those that widgets/glass_button_geometry and
widgets/caption_layout compute for a 206 x 34 button. How transparent the glass is, and how strong
the shine and the glow, is the painter's choice, so those are checked as "between" two colours and
by their direction, not against its exact alphas. Text is anti-aliased: only its most covered
pixels carry the text's own colour.
"""
import os
import subprocess
import time

from view_cases import window_image
from wine_desktop import WINE64, check, colour_near, helper, hex_colour, wine_environment, windows_path

# The layout resource's colours.
PANEL = (0xC4CAF7, 0xA3ADF3, 0xA3ADF3, 0xC1C8F7)  # Fill.Color, ColorTo, ColorMirror, ColorMirrorTo
PANEL_HEIGHT = 449
NAVY = "#000080"                 # the title's Caption.ColorEnd, clNavy
SKY_BLUE = "#A6CAF0"             # the buttons' BackColor and InnerBorderColor, clSkyBlue
MONEY_GREEN = "#C0DCC0"          # the buttons' OuterBorderColor, clMoneyGreen
GLOW = "#8DBDFF"                 # the buttons' GlowColor

TITLE_HEIGHT = 42                # the title label: 0, 0, 743 x 42
BUTTON_WIDTH, BUTTON_HEIGHT = 206, 34
BUTTONS = {"guide": (10, 87), "product": (10, 164), "reader": (10, 234), "exit": (10, 302)}  # top-left corners


def rgb(colour):
    """(r, g, b) of a "#RRGGBB" string, a 0xRRGGBB number or an (r, g, b) pixel."""
    if isinstance(colour, tuple):
        return colour
    if isinstance(colour, str):
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF


def blend_colour(start, end, position, span):
    """widgets/gradient.cpp's blendColor: channel by channel, rounded half away from zero."""
    if span <= 1 or position <= 0:
        return start
    if position >= span - 1:
        return end
    steps, blended = span - 1, 0
    for shift in (16, 8, 0):
        a, b = (start >> shift) & 0xFF, (end >> shift) & 0xFF
        scaled = (b - a) * position * 2 + (steps if b >= a else -steps)
        blended |= (a + int(scaled / (2 * steps))) << shift  # C++ division truncates toward zero
    return blended


def panel_colour(y):
    """The panel's colour on window row `y`: two vertical gradients, the upper half and the lower."""
    upper = PANEL_HEIGHT // 2
    if y < upper:
        return rgb(blend_colour(PANEL[0], PANEL[1], y, upper))
    return rgb(blend_colour(PANEL[2], PANEL[3], y - upper, PANEL_HEIGHT - upper))


def distance(a, b):
    return max(abs(x - y) for x, y in zip(rgb(a), rgb(b)))


def along(pixel, start, end):
    """Where `pixel` lies on the line from `start` (0) to `end` (1), by projection, and how far off
    that line it is (largest channel difference)."""
    pixel, start, end = rgb(pixel), rgb(start), rgb(end)
    direction = [e - s for s, e in zip(start, end)]
    length2 = sum(d * d for d in direction) or 1
    t = sum((p - s) * d for p, s, d in zip(pixel, start, direction)) / length2
    nearest = [s + t * d for s, d in zip(start, direction)]
    return t, max(abs(p - n) for p, n in zip(pixel, nearest))


def system_colours(case):
    """The prefix's own menu-highlight and desktop colours, as the launcher reads them."""
    probe = helper(case, "system_colours.exe")
    output = os.path.join(case.temp, "colours.txt")
    done = subprocess.run([WINE64, probe, windows_path(output)], env=wine_environment(case.args.prefix, case.display.name),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    check(done.returncode == 0, f"the system colour probe failed with {done.returncode}")
    with open(output, encoding="ascii") as listing:
        return dict(line.split() for line in listing if line.strip())


def check_title(image, menu_highlight):
    """The title: transparent over the panel, its text centred in the label and filled from the
    menu-highlight colour at the top of the text's line to navy at its bottom."""
    faults = []
    # Transparent: beside the text the label shows the panel's row colours exactly (no fill of its own).
    for x in (5, 737):
        for y in range(1, TITLE_HEIGHT - 1):
            if distance(image.pixel(x, y), panel_colour(y)) > 1:
                faults.append(f"label at {x},{y} is {hex_colour(image.pixel(x, y))}, not the panel's "
                              f"{hex_colour(panel_colour(y))}")
                break
    # The text's ink: pixels away from the panel's colour of their row, inside the panel's frame and
    # above the view's frame (whose top row is the label's last).
    inked = {y: [x for x in range(1, 742) if distance(image.pixel(x, y), panel_colour(y)) > 24]
             for y in range(1, TITLE_HEIGHT - 1)}
    rows = [y for y, xs in inked.items() if xs]
    check(rows, "no title text in the label")
    left, right = min(min(inked[y]) for y in rows), max(max(inked[y]) for y in rows)
    # Centred: glyphs' side bearings make the ink a pixel or two narrower than the text's advance.
    if abs((left + right) / 2 - 371) > 3:
        faults.append(f"the title's ink spans x {left}..{right}, not centred on 371")
    if rows[0] < 3 or rows[-1] > TITLE_HEIGHT - 4 or abs((rows[0] + rows[-1]) / 2 - 20.5) > 5:
        faults.append(f"the title's ink spans rows {rows[0]}..{rows[-1]}, not centred in rows 0..41")
    # The colour: in rows where the ink is dense (the capitals' body, whose stems are fully covered),
    # the most covered pixel is the gradient's colour of that row, on the line from the menu
    # highlight to navy and moving toward navy row by row. Extended, that steady step puts the
    # gradient's start at the top of the text's ink (the marks over the capitals, at the top of the
    # line) and gives it the height of the text's line: about the ink's height, not the label's 42.
    widest = max(len(xs) for xs in inked.values())
    body = [y for y in rows if len(inked[y]) >= widest // 3]
    positions = []
    for y in body:
        strongest = max((image.pixel(x, y) for x in inked[y]), key=lambda p: distance(p, panel_colour(y)))
        t, off = along(strongest, menu_highlight, NAVY)
        positions.append(t)
        if off > 8:
            faults.append(f"title text at row {y} is {hex_colour(strongest)}, off the gradient from "
                          f"{menu_highlight} to {NAVY}")
    steps = [later - earlier for earlier, later in zip(positions, positions[1:])]
    if len(body) < 5 or min(steps) < 0 or positions[-1] - positions[0] < 0.2:
        return faults + [f"the title's gradient does not run downwards over rows {body}: "
                         f"{[round(t, 2) for t in positions]} of the way from {menu_highlight} to {NAVY}"]
    span = (body[-1] - body[0]) / (positions[-1] - positions[0])
    start, ink = body[0] - positions[0] * span, rows[-1] - rows[0] + 1
    if not (ink - 3 <= span <= ink + 6 and abs(start - rows[0]) <= 3):
        faults.append(f"the title's gradient spans {span:.1f} rows from row {start:.1f}, expected the text's line: "
                      f"about its ink's {ink} rows from row {rows[0]}")
    return faults


def button_pixel(image, name, x, y):
    left, top = BUTTONS[name]
    return image.pixel(left + x, top + y)


def is_grey(pixel):
    return max(pixel) - min(pixel) <= 16 and max(pixel) < 0xE0


# The geometry centres its one-pixel lines on x.5, inside the pixel they cover: the outer border is
# each side's outermost pixel, the inner border the next one in, the focus mark the fifth (4 pixels
# inside the edge). A painter that got the half-pixel offset wrong puts a line a pixel off, or outside
# the button on the right and bottom, which these exact places catch.
SIDES = {  # side: (a point on the edge, the inward step), at the side's middle, away from the corners
    "top": ((BUTTON_WIDTH // 2, 0), (0, 1)),
    "bottom": ((BUTTON_WIDTH // 2, BUTTON_HEIGHT - 1), (0, -1)),
    "left": ((0, BUTTON_HEIGHT // 2), (1, 0)),
    "right": ((BUTTON_WIDTH - 1, BUTTON_HEIGHT // 2), (-1, 0)),
}


def side_pixel(image, name, side, depth):
    """The pixel `depth` pixels in from the middle of a side's edge."""
    (x, y), (dx, dy) = SIDES[side]
    return button_pixel(image, name, x + dx * depth, y + dy * depth)


def check_button(image, name, focused, glass=True):
    """One glass button at rest: its outer border with rounded corners, the inner border just inside
    it, the focus mark 4 pixels in when `focused` (and none otherwise), and with `glass` the body and
    its shine, sampled in a column left of the caption."""
    top = BUTTONS[name][1]
    faults = []
    for side in SIDES:
        edge = [hex_colour(side_pixel(image, name, side, depth)) for depth in range(6)]
        if not (colour_near(side_pixel(image, name, side, 0), MONEY_GREEN, 8)
                and colour_near(side_pixel(image, name, side, 1), SKY_BLUE, 8)):
            faults.append(f"{name} button's {side} edge, from the edge in, is {edge}: expected the outer border "
                          f"{MONEY_GREEN}, then the inner border {SKY_BLUE}")
        # The focus mark (4 pixels in) is grey on the focused button only; unfocused, no pixel near
        # its place is grey.
        if focused and not is_grey(side_pixel(image, name, side, 4)):
            faults.append(f"{name} button's {side} edge, from the edge in, is {edge}: no grey focus mark 4 pixels in")
        if not focused and any(is_grey(side_pixel(image, name, side, depth)) for depth in range(2, 7)):
            faults.append(f"{name} button's {side} edge, from the edge in, is {edge}: a grey mark, unfocused")
    # Rounded corners: where the outer border's top and left lines would meet, a square one would be.
    for x, y in ((0, 0), (BUTTON_WIDTH - 1, 0), (0, BUTTON_HEIGHT - 1), (BUTTON_WIDTH - 1, BUTTON_HEIGHT - 1)):
        corner = button_pixel(image, name, x, y)
        if colour_near(corner, MONEY_GREEN, 24):
            faults.append(f"{name} button's outer border has a square corner at {x},{y} ({hex_colour(corner)})")
    if not glass:
        return faults
    # The body below the shine: sky blue laid half-transparently over the panel, which shows through
    # (the pixel lies strictly between the two colours).
    x, y = 8, 24
    pixel = button_pixel(image, name, x, y)
    t, off = along(pixel, panel_colour(top + y), SKY_BLUE)
    if not (0.2 < t < 0.8 and off <= 6):
        faults.append(f"{name} button's body at {x},{y} is {hex_colour(pixel)}: {t:.2f} of the way from the panel "
                      f"to {SKY_BLUE}, expected a half-transparent glass")
    # The shine: white over the upper half (rows 6 to 16, inside the focus mark), fading downwards
    # into the body, which the rows under the middle (17 on) show without it.
    shine = [sum(button_pixel(image, name, x, row)) for row in range(6, BUTTON_HEIGHT // 2)]
    below = sum(button_pixel(image, name, x, BUTTON_HEIGHT // 2 + 3))
    if not (shine[0] - below > 60 and all(b <= a + 2 for a, b in zip(shine, shine[1:])) and shine[-1] >= below - 2):
        faults.append(f"{name} button's shine does not fade from white downwards into the body: brightness "
                      f"{shine} by row, {below} under the middle")
    return faults


def caption_lines(image, name, text_colour):
    """The rows of a button's caption where its text is dense (the letters' x-height), grouped into
    lines: marks and descenders between two lines make sparse rows only."""
    left, top = BUTTONS[name]
    counts = [sum(distance(image.pixel(left + x, top + y), text_colour) < 48 for x in range(6, BUTTON_WIDTH - 6))
              for y in range(BUTTON_HEIGHT)]
    dense = max(1, max(counts) // 3)
    lines, start = [], None
    for y, count in enumerate(counts + [0]):
        if count >= dense and start is None:
            start = y
        elif count < dense and start is not None:
            lines.append((start, y - 1))
            start = None
    return lines, counts


def check_captions(image, desktop):
    """Captions in the desktop colour (the most covered pixels of the bold strokes), one line each,
    except the reader installer's, which wraps onto two lines centred as a block in the button."""
    faults = []
    for name in BUTTONS:
        left, top = BUTTONS[name]
        darkest = min((image.pixel(left + x, top + y) for x in range(2, BUTTON_WIDTH - 2) for y in range(2, BUTTON_HEIGHT - 2)),
                      key=lambda p: distance(p, desktop))
        if distance(darkest, desktop) > 24:
            faults.append(f"{name} caption's text is no nearer {desktop} (the desktop colour) than {hex_colour(darkest)}")
        lines, counts = caption_lines(image, name, desktop)
        expected = 2 if name == "reader" else 1
        if len(lines) != expected:
            faults.append(f"{name} caption shows {len(lines)} line(s) {lines}, expected {expected} (text per row: {counts})")
            continue
        # Centred as a block: the x-height sits a little below the middle of a line's height.
        middle = (lines[0][0] + lines[-1][1]) / 2
        if abs(middle - (BUTTON_HEIGHT - 1) / 2) > 2.5:
            faults.append(f"{name} caption's text at rows {lines} is not centred in the button's rows 0..{BUTTON_HEIGHT - 1}")
        if name == "reader":
            (first_top, first_bottom), (second_top, second_bottom) = lines
            # Two lines of one height: the same x-height, one line height apart.
            if abs((first_bottom - first_top) - (second_bottom - second_top)) > 1 or second_top - first_top < 10:
                faults.append(f"reader caption's lines at rows {lines} are not two lines of one font")
    return faults


def case_look(case):
    """The look at start (focus on the user guide), then while the mouse hovers over a button (no
    change) and while it holds one down (the glow): title, buttons and captions sampled from the
    screen."""
    from run_e2e import PRODUCT
    run = case.start(case.medium())
    time.sleep(1.0)
    colours = system_colours(case)
    image = window_image(case, run, "look")
    faults = check_title(image, colours["MenuHighlight"])
    for name in BUTTONS:
        # The reader installer's two-line caption covers the column where the glass is sampled.
        faults += check_button(image, name, focused=(name == "guide"), glass=(name != "reader"))
    faults += check_captions(image, colours["Background"])
    check(not faults, "; ".join(faults))

    # Hovering changes nothing; holding the left button down on a button lights the glow from the
    # bottom centre of its body; the far top corners stay as they were. Released outside: no click.
    run.display.move_pointer(*run.screen_point(*PRODUCT))
    time.sleep(0.5)
    hovered = window_image(case, run, "hovered")
    left, top = BUTTONS["product"]
    region = [(x, y) for y in range(top, top + BUTTON_HEIGHT) for x in range(left, left + BUTTON_WIDTH)]
    changed = [(x, y) for x, y in region if hovered.pixel(x, y) != image.pixel(x, y)]
    check(not changed, f"hovering changed {len(changed)} pixel(s) of the product button, first at {changed[:3]}")
    run.display.run("xdotool", "mousedown", "1")
    time.sleep(0.5)
    held = window_image(case, run, "held")
    run.display.move_pointer(*run.screen_point(600, 20))
    run.display.run("xdotool", "mouseup", "1")
    glow_x, glow_y = BUTTON_WIDTH // 2, BUTTON_HEIGHT - 4  # the bottom centre of the body, under the caption
    before, during = button_pixel(image, "product", glow_x, glow_y), button_pixel(held, "product", glow_x, glow_y)
    t, off = along(during, before, GLOW)
    check(t > 0.4 and off <= 12, f"held, the product button's bottom centre is {hex_colour(during)} (at rest "
          f"{hex_colour(before)}): {t:.2f} of the way to the glow's {GLOW}, expected a strong glow")
    for x, y in ((8, 6), (BUTTON_WIDTH - 9, 6)):
        check(button_pixel(held, "product", x, y) == button_pixel(image, "product", x, y),
              f"held, the product button's top corner at {x},{y} changed: the glow spreads from the bottom centre")
    # Pressing gave the button the focus, which stays after the release outside it: its mark shows
    # and the user guide's has gone.
    time.sleep(0.5)
    released = window_image(case, run, "released")
    faults = check_button(released, "product", focused=True) + check_button(released, "guide", focused=False)
    check(not faults, "; ".join(faults))
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


LOOK_CASES = {"look": case_look}
