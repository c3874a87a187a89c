"""End-to-end case of the launcher read by assistive technology: the probe (tools/accessibility_probe),
another Windows program in the same prefix, walks the launcher's objects as a screen reader does,
listens to its events while Tab moves the focus, and presses buttons through their default action.
Run through run_e2e.py like the others.
"""
import os
import subprocess
import time
import unicodedata

from wine_desktop import WINE64, StandinLog, check, end_process, helper, wine_environment

ROLE_CLIENT, ROLE_DIALOG, ROLE_GROUPING, ROLE_STATIC_TEXT, ROLE_PUSH_BUTTON, ROLE_DOCUMENT = 10, 18, 20, 41, 43, 15
TITLE = "PHẦN MỀM KẾ TOÁN HCSN JOV 10.0"
GUIDE, PRODUCT, EXIT = "Hướng dẫn sử dụng", "Cài đặt JOV 10.0", "Thoát"
READER = "Cài đặt phần mềm đọc tài liệu hướng dẫn sử dụng"
VIEW = "Giới thiệu"
GUIDE_CENTRE = (113, 104)  # in window coordinates
SUBTITLE = "Accounting software for public-sector units \u2013 installation disc"

# What a screen reader finds below the main window, window by window in stacking order (the title
# is drawn on the panel, under every windowed control, so it comes last): (depth, role, name,
# states, default action).
EXPECTED_CONTROLS = (
    (1, ROLE_GROUPING, "", "-", ""),                       # the panel: a grouping without a name
    (2, ROLE_PUSH_BUTTON, GUIDE, "focused+focusable", "Press"),  # the focus at start
    (2, ROLE_PUSH_BUTTON, PRODUCT, "focusable", "Press"),
    (2, ROLE_PUSH_BUTTON, READER, "focusable", "Press"),
    (2, ROLE_PUSH_BUTTON, EXIT, "focusable", "Press"),
    (2, ROLE_DOCUMENT, VIEW, "readonly+focusable", ""),
    (2, ROLE_STATIC_TEXT, TITLE, "readonly", ""),
)


def nfc(text):
    return unicodedata.normalize("NFC", text)


class Probe:
    """Runs the probe against the launcher on the case's display and prefix."""

    def __init__(self, case):
        self.exe = helper(case, "accessibility_probe.exe")
        self.env = wine_environment(case.args.prefix, case.display.name)
        self.log = os.path.join(case.artifacts, "probe.txt")
        if os.path.exists(self.log):
            os.remove(self.log)  # from an earlier run

    def command(self, *args):
        return [WINE64, self.exe, *args]

    def run(self, *args, timeout=120):
        """The probe's exit code ("timeout" when it had to be stopped) and its lines so far, split at tabs."""
        try:
            result = subprocess.run(self.command(*args), env=self.env, capture_output=True, timeout=timeout)
            code, out, err = result.returncode, result.stdout, result.stderr
        except subprocess.TimeoutExpired as stopped:
            code, out, err = "timeout", stopped.stdout or b"", stopped.stderr or b""
        lines = [nfc(line) for line in out.decode("utf-8", "replace").splitlines()]
        with open(self.log, "a", encoding="utf-8") as log:
            log.write(f"$ probe {' '.join(args)} -> {code}\n" + "\n".join(lines) + "\n")
            if code != 0:
                log.write(err.decode("utf-8", "replace")[-4000:] + "\n")
        return code, [line.split("\t") for line in lines]

    def tree(self):
        code, rows = self.run("tree")
        check(code == 0, f"the probe did not find the launcher ({rows})")
        objects = [row[1:] for row in rows if row[0] == "object"]
        caret = next((row[1:] for row in rows if row[0] == "caret"), ["none"])
        return objects, caret


def check_tree(objects, focused):
    """The main window and the table above, with the focus on `focused`."""
    check(len(objects) == 1 + len(EXPECTED_CONTROLS), f"{len(objects)} objects, expected {1 + len(EXPECTED_CONTROLS)}")
    depth, role, _, name = objects[0][:4]
    check(depth == "0" and int(role) in (ROLE_CLIENT, ROLE_DIALOG) and name == "Jovarel Setup",
          f"main window read as {objects[0][:4]}")
    for got, (depth, role, name, states, action) in zip(objects[1:], EXPECTED_CONTROLS):
        if name in (GUIDE, VIEW):
            states = states.replace("focused+", "")
            if name == focused:
                states = "focused+" + states
        want = [str(depth), str(role), name, states, action]
        have = [got[0], got[1], got[3], got[5], got[6]]
        check(have == want, f"object read as {have}, expected {want}")


def check_uia(probe):
    """The view through UI Automation, as far as the system's client reaches it (Wine's is partly
    stubs, and the probe reports each step): the view answers with a provider, and whatever the
    client does read of it must be right."""
    code, rows = probe.run("uia", timeout=60)
    check(code == 0, f"the probe could not read the view through UI Automation: {rows}")
    steps = {row[1]: row[2:] for row in rows if row[0] == "uia" and len(row) > 2}
    check(steps.get("raw") == ["answered"], f"the view answered no UI Automation request: {steps.get('raw')}")

    def read(step):
        """What a step read, or None when the client could not do it ("missing", "stub", a failure)."""
        result = steps.get(step, ["missing"])
        worked = all(c in "0123456789ABCDEF" for c in result[0]) and int(result[0], 16) < 0x80000000
        return result[1] if worked and len(result) > 1 else None

    expected = {"controltype": "50030", "name": VIEW, "textpattern": "true", "moveword": "1", "word": "MỀM "}
    for step, want in expected.items():
        have = read(step)
        check(have in (None, want), f"UI Automation read {step} as {have!r}, expected {want!r}")
    text = read("text")
    check(text is None or text.startswith(f"{TITLE}\\n"), f"the view's document range reads {text!r}")
    bounds = read("bounds")
    check(bounds is None or (len(bounds.split()) == 4 and int(bounds.split()[2]) > 0),
          f"the second word's bounds read {bounds!r}")


def case_accessibility(case):
    """Names, roles, states and default actions of every control; the view's value is the introduction's
    text; Tab raises a focus event for each control it reaches, Space on a button state changes to
    pressed and back then an invoke event, and a key in the view a selection event; the view keeps a hidden system caret; a button held by the mouse
    reads as pressed; the default action of a button runs its command."""
    medium = case.medium()
    run = case.start(medium)
    probe = Probe(case)

    objects, caret = probe.tree()
    check_tree(objects, GUIDE)
    view = next(row for row in objects if row[3] == VIEW)
    value = view[7] if len(view) > 7 else ""
    check(value.startswith(f"{TITLE}\\n{SUBTITLE}\\n{VIEW}\\n"),
          f"the view's value begins {value[:120]!r}, expected the introduction's paragraphs")
    check(caret == ["none"], f"a caret before the view has the focus: {caret}")

    listener = subprocess.Popen(probe.command("events", "10"), env=probe.env, stdout=subprocess.PIPE)
    try:
        check(listener.stdout.readline().strip() == b"ready", "the probe could not hook the launcher's events")
        run.focus()
        run.keys("Tab", "Tab")
        # Space held a moment, so that the probe reads the pressed state before the release.
        case.display.run("xdotool", "keydown", "space")
        time.sleep(0.5)
        case.display.run("xdotool", "keyup", "space")
        time.sleep(0.25)
        run.keys("Tab", "Tab", "Down", "shift+Down")
        output, _ = listener.communicate(timeout=60)
    finally:
        end_process(listener)
    events = [nfc(line).split("\t") for line in output.decode("utf-8", "replace").splitlines()]
    with open(probe.log, "a", encoding="utf-8") as log:
        log.write("$ probe events 10 (Tab, Tab, Space down, Space up, Tab, Tab, Down, Shift+Down)\n" + "\n".join("\t".join(e) for e in events) + "\n")
    focused = [event[3] for event in events if event[1] == "focus"]
    check(focused == [EXIT, PRODUCT, READER, VIEW], f"focus events for {focused}, expected the tab order")
    invoked = [event[3] for event in events if event[1] == "invoked"]
    check(invoked == [PRODUCT], f"Space raised invoke events for {invoked}, expected one for {PRODUCT!r}")
    # As a standard button: Space down a state change to pressed, Space up one to released, then invoked.
    pressing = [(event[1], event[4] if len(event) > 4 else "") for event in events
                if event[3] == PRODUCT and event[1] in ("state", "invoked")]
    check([kind for kind, _ in pressing] == ["state", "state", "invoked"] and "pressed" in pressing[0][1]
          and "pressed" not in pressing[1][1],
          f"Space on {PRODUCT!r} raised {pressing}, expected pressed, released, then invoked")
    after_view = events[[event[1:] for event in events].index(["focus", str(ROLE_DOCUMENT), VIEW]):]
    selections = [event for event in after_view if event[1] == "textselection" and event[3] == VIEW]
    check(len(selections) >= 2, f"{len(selections)} selection events from Down and Shift+Down, expected 2")

    check_uia(probe)

    objects, caret = probe.tree()
    check_tree(objects, VIEW)
    check(len(caret) == 5 and caret[4] == str(ROLE_DOCUMENT), f"no system caret in the view: {caret}")
    left, top, right, bottom = map(int, caret[:4])
    check(right - left >= 1 and bottom - top >= 10 and top > 0, f"the caret lies at {caret[:4]}, not on a line")

    # Held down by the mouse, a button reads as pressed; released away from it, it runs nothing.
    case.display.move_pointer(*run.screen_point(*GUIDE_CENTRE))
    case.display.run("xdotool", "mousedown", "1")
    try:
        objects, _ = probe.tree()
    finally:
        case.display.move_pointer(*run.screen_point(600, 20))
        case.display.run("xdotool", "mouseup", "1")
    held = next(row for row in objects if row[3] == GUIDE)
    check(held[3] == GUIDE and held[5] == "focused+pressed+focusable", f"the held button reads as {held}")

    log = StandinLog(medium)
    log.wait_for(1)  # Space on the product installer's button
    code, rows = probe.run("press", PRODUCT)
    check(code == 0, f"the default action of {PRODUCT!r} failed: {rows}")
    entries = log.wait_for(2)
    check([entry[0] for entry in entries] == ["setupjov10.exe"] * 2,
          f"Space and the default action started {entries}, expected setupjov10.exe twice")
    code, rows = probe.run("press", EXIT)
    check(code == 0, f"the default action of {EXIT!r} failed: {rows}")
    check(run.wait_for_exit(40) == 0, "the exit button's default action did not end the launcher with code 0")


ACCESSIBILITY_CASES = {"accessibility": case_accessibility}
