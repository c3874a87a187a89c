#!/usr/bin/env python3
"""End-to-end tests of JOV10S.exe (win64) under Wine: one case per run, named on the command line.

  run_e2e.py <case> --launcher JOV10S.exe --standin standin.exe --helpers build/win64/e2e
             --demo-dir demo/ --source-dir . --prefix DIR --artifacts DIR

Each case lays out its own medium in a temporary folder, starts the launcher on its own Xvfb display
and checks what the user would see or cause: the window's place and colours, what the buttons start
(through the stand-ins' log), the keys, the mouse, and the ways out. Exit code 0 when the case passes.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "scripts")]
import make_medium  # noqa: E402
from wine_desktop import (WINDOW_NAME, WORK_AREA, Display, Failure, LauncherRun, StandinLog, helper,  # noqa: E402
                          check, colour_near, end_process, hex_colour, missing_helpers, prepare_prefix,
                          split_command_line, wait_until, windows_path)

CLIENT_WIDTH, CLIENT_HEIGHT = 743, 449

# Centres of the buttons in window coordinates, and what each launching one starts.
GUIDE, EXIT, PRODUCT, READER = (113, 104), (113, 319), (113, 181), (113, 251)
VIEW = (483, 243)
GUIDE_READER = "PdfFiles\\FoxitReader\\Foxit Reader.exe"
PRODUCT_INSTALLER = "setupjov10.exe"
READER_INSTALLER = "foxit\\Setup.exe"


class Case:
    """What one case needs: its folders, the display, and a way to start the launcher."""

    def __init__(self, args, name, temp):
        self.args, self.name, self.temp = args, name, temp
        self.artifacts = os.path.join(args.artifacts, name)
        os.makedirs(self.artifacts, exist_ok=True)
        self.display = None
        self.runs = []
        self.media = []

    def medium(self, folder_name="medium", with_introduction=True):
        folder = os.path.join(self.temp, folder_name)
        make_medium.demo_medium(folder, self.args.launcher, self.args.standin, self.args.demo_dir, with_introduction)
        self.media.append(folder)
        return folder

    def start(self, medium, working_dir=None, window_timeout=60, extra_env=None):
        if self.display is None:
            self.display = Display(os.path.join(self.artifacts, "xvfb.log"))
        run = LauncherRun(self.display, self.args.prefix, os.path.join(medium, "JOV10S.exe"),
                          working_dir or medium, os.path.join(self.artifacts, "wine.log"), extra_env=extra_env)
        self.runs.append(run)
        run.wait_for_window(window_timeout)
        return run

    def save_screen(self, label):
        if self.display is not None:
            self.display.screenshot().save_png(os.path.join(self.artifacts, f"{label}.png"))

    def keep_evidence(self):
        """After a failure: the screen as it was and the stand-ins' log."""
        try:
            self.save_screen("failure")
        except Exception as problem:  # the display may be gone already
            print(f"no screenshot: {problem}", file=sys.stderr)
        for medium in self.media:
            log = StandinLog(medium).path
            if os.path.exists(log):
                shutil.copy(log, self.artifacts)

    def close(self):
        for run in self.runs:
            run.close()
        if self.display is not None:
            self.display.close()


def expected_entry(medium, standin_name, working_dir):
    """The log line that one launch of `standin_name` from the launcher in `medium` should leave."""
    folder = windows_path(medium) + "\\"
    parameters = f'"{folder}hdsd.pdf"' if standin_name == GUIDE_READER else ""
    return standin_name, folder + standin_name, parameters, windows_path(working_dir)


def check_log(log, expected):
    """Compares the stand-ins' log with the expected launches, in order."""
    entries = log.wait_for(len(expected))
    for index, (entry, (name, program, parameters, directory)) in enumerate(zip(entries, expected)):
        check(len(entry) == 3, f"launch {index + 1}: malformed log line {entry!r}")
        got_name, command_line, got_directory = entry
        got_program, got_parameters = split_command_line(command_line)
        check(got_name == name, f"launch {index + 1}: started {got_name!r}, expected {name!r}")
        check(got_program.lower() == program.lower(),
              f"launch {index + 1}: program {got_program!r}, expected {program!r}")
        check(got_parameters == parameters,
              f"launch {index + 1}: parameters {got_parameters!r}, expected {parameters!r}")
        check(got_directory.rstrip("\\").lower() == directory.rstrip("\\").lower(),
              f"launch {index + 1}: current directory {got_directory!r}, expected {directory!r}")


def case_window(case):
    """Size, place in the work area and the panel's colours."""
    run = case.start(case.medium())
    time.sleep(1.0)  # let the first paint finish
    left, top, width, height = case.display.geometry(run.window)
    check((width, height) == (CLIENT_WIDTH, CLIENT_HEIGHT),
          f"window is {width}x{height}, expected {CLIENT_WIDTH}x{CLIENT_HEIGHT} (no frame or title bar)")
    area_left, area_top, area_width, area_height = WORK_AREA
    expected = (area_left + (area_width - CLIENT_WIDTH) // 2, area_top + (area_height - CLIENT_HEIGHT) // 2)
    check((left, top) == expected, f"window at {left},{top}, expected {expected} (centred in the work area)")

    screen = case.display.screenshot()
    window = screen.crop(left, top, width, height)
    window.save_png(os.path.join(case.artifacts, "window.png"))
    samples = (  # (x, y, colour, tolerance, what)
        (0, 0, "#8DB2E3", 4, "frame, top-left corner"),
        (742, 448, "#8DB2E3", 4, "frame, bottom-right corner"),
        (371, 0, "#8DB2E3", 4, "frame, top edge"),
        (0, 224, "#8DB2E3", 4, "frame, left edge"),
        (742, 300, "#8DB2E3", 4, "frame, right edge"),
        (4, 4, "#C4CAF7", 10, "panel near the top"),
        (222, 224, "#A3ADF3", 10, "panel in the middle"),
        (4, 444, "#C1C8F7", 10, "panel near the bottom"),
    )
    faults = [f"{what} at {x},{y} is {hex_colour(window.pixel(x, y))}, expected about {colour}"
              for x, y, colour, tolerance, what in samples if not colour_near(window.pixel(x, y), colour, tolerance)]
    check(not faults, "; ".join(faults))
    # The view's border starts at its top, y = 41: the title label (0, 0, 743 x 42) lies under it.
    frame_left, frame_top = window.pixel(228, 200), [window.pixel(x, 41) for x in range(240, 720, 40)]
    check(all(pixel == frame_left for pixel in frame_top),
          f"the view's top frame row (y = 41) is {[hex_colour(p) for p in frame_top]}, expected its left "
          f"frame's {hex_colour(frame_left)}")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_launch_paths(case):
    """A medium whose path has blanks and Vietnamese letters, the launcher started from elsewhere:
    each launching button starts exactly its file, with the guide's quoted path for the reader, in
    the launcher's current directory."""
    medium = case.medium(os.path.join("Ổ đĩa", "Đĩa cài đặt JOV"))
    elsewhere = os.path.join(case.temp, "thư mục khác")
    os.makedirs(elsewhere)
    run = case.start(medium, elsewhere)
    log = StandinLog(medium)
    expected = []
    for button, standin_name in ((GUIDE, GUIDE_READER), (PRODUCT, PRODUCT_INSTALLER), (READER, READER_INSTALLER)):
        run.click(*button)
        expected.append(expected_entry(medium, standin_name, elsewhere))
        check_log(log, expected)
        check(run.is_shown(), f"the launcher is gone after starting {standin_name}")
    run.click(*EXIT)
    check(run.wait_for_exit() == 0, "the exit button did not end the launcher with code 0")


def case_mouse(case):
    """A double-click starts twice; a press released outside the button starts nothing; the launcher
    stays open throughout and the exit button ends it with code 0."""
    medium = case.medium()
    run = case.start(medium)
    log = StandinLog(medium)
    expected = []
    run.click(*PRODUCT, repeat=2)
    expected += [expected_entry(medium, PRODUCT_INSTALLER, medium)] * 2
    check_log(log, expected)
    run.click(*READER, repeat=2)
    expected += [expected_entry(medium, READER_INSTALLER, medium)] * 2
    check_log(log, expected)
    run.press_and_release_elsewhere(*GUIDE, *VIEW)
    check_log(log, expected)
    run.press_and_release_elsewhere(*EXIT, 600, 20)
    check(run.is_shown(), "pressing the exit button and releasing outside it closed the launcher")
    run.click(*GUIDE)
    expected.append(expected_entry(medium, GUIDE_READER, medium))
    check_log(log, expected)
    check(run.is_shown(), "the launcher is gone after the launches")
    run.click(*EXIT)
    check(run.wait_for_exit() == 0, "the exit button did not end the launcher with code 0")


def keyboard_session(case, steps):
    """Starts the launcher, gives it the focus, then presses each step's keys and checks that exactly
    the step's launches ("guide", "product", "reader") follow."""
    medium = case.medium()
    run = case.start(medium)
    log = StandinLog(medium)
    entries = {name: expected_entry(medium, standin_name, medium) for name, standin_name in
               (("guide", GUIDE_READER), ("product", PRODUCT_INSTALLER), ("reader", READER_INSTALLER))}
    run.focus()
    expected = []
    for keys, launches in steps:
        run.keys(*keys)
        expected += [entries[name] for name in launches]
        check_log(log, expected)
    return run, log, expected


def case_keyboard_tab(case):
    """Focus starts on the user guide; Enter and Space click the focused button; Esc does nothing; Tab
    and Shift+Tab follow user guide, exit, product installer, reader installer, view, and wrap back
    from the user guide to the view, which keeps Tab and Enter; Alt+F4 ends the launcher with code 0."""
    run, _, _ = keyboard_session(case, (
        (("Return",), ["guide"]),                     # the user guide has the focus at start
        (("space",), ["guide"]),
        (("Escape", "space"), ["guide"]),             # Esc neither closes nor moves
        (("Tab", "Tab", "space"), ["product"]),       # exit is second in the order
        (("Tab", "space"), ["reader"]),
        (("shift+Tab", "Return"), ["product"]),
        (("shift+Tab", "shift+Tab", "space"), ["guide"]),
        (("shift+Tab", "space", "Return"), []),       # wrapped back to the view
        (("Tab", "space", "Tab", "Return"), []),      # the view keeps Tab
    ))
    check(run.is_shown(), "the launcher is gone after the keys")
    case.save_screen("after-keys")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def case_keyboard_arrows(case):
    """Right and Down move forward, Left and Up back, in the tab order; Space on the exit button ends
    the launcher with code 0."""
    run, log, expected = keyboard_session(case, (
        (("Down", "Down", "space"), ["product"]),
        (("Right", "space"), ["reader"]),
        (("Left", "space"), ["product"]),
        (("Up", "Up", "space"), ["guide"]),
    ))
    run.keys("Right", "space")
    check(run.wait_for_exit() == 0, "Space on the exit button did not end the launcher with code 0")
    check_log(log, expected)


def case_missing_introduction(case):
    """Without gioithieu.rtf the launcher opens as usual with an empty white view and no message box."""
    medium = case.medium(with_introduction=False)
    run = case.start(medium)
    time.sleep(3.0)  # a message box would be up by now
    windows = case.display.top_level_windows()
    case.save_screen("missing-introduction")
    check(windows == [run.window],
          f"expected only the launcher's window, found {len(windows)} top-level window(s): "
          + ", ".join(hex(w) for w in windows))
    left, top, _, _ = case.display.geometry(run.window)
    screen = case.display.screenshot()
    centre = screen.pixel(left + VIEW[0], top + VIEW[1])
    check(colour_near(centre, "#FFFFFF", 2), f"the empty view is {hex_colour(centre)}, expected white")
    run.focus()
    run.click(*GUIDE)
    check_log(StandinLog(medium), [expected_entry(medium, GUIDE_READER, medium)])
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


def prefix_at_resolution(case, dpi):
    """A copy of the shared prefix whose screen resolution is `dpi`: the shared one stays at 96."""
    prefix = os.path.join(case.temp, f"prefix-{dpi}")
    shutil.copytree(case.args.prefix, prefix, symlinks=True)
    value = f'"LogPixels"=dword:{dpi:08x}\n'
    for name, key in (("user.reg", "[Control Panel\\\\Desktop]"),
                      ("system.reg", "[System\\\\CurrentControlSet\\\\Hardware Profiles\\\\Current\\\\Software\\\\Fonts]")):
        path = os.path.join(prefix, name)
        with open(path, encoding="utf-8", newline="") as reg:
            lines = reg.readlines()
        start = next(i for i, line in enumerate(lines) if line.startswith(key))
        end = start + 1
        while end < len(lines) and lines[end].strip():
            end += 1
        kept = [line for line in lines[start + 1:end] if not line.startswith('"LogPixels"')]
        with open(path, "w", encoding="utf-8", newline="") as reg:
            reg.writelines(lines[:start + 1] + kept + [value] + lines[end:])
    return prefix


def case_scaling(case):
    """At 120 and 144 dots per inch the window and its controls are scaled by resolution / 96: the
    client size, and the view's place (its top frame row and its left frame column)."""
    for dpi in (120, 144):
        medium = case.medium(f"medium-{dpi}")
        prefix = prefix_at_resolution(case, dpi)
        if case.display is None:
            case.display = Display(os.path.join(case.artifacts, "xvfb.log"))
        run = LauncherRun(case.display, prefix, os.path.join(medium, "JOV10S.exe"), medium,
                          os.path.join(case.artifacts, "wine.log"))
        case.runs.append(run)
        run.wait_for_window()
        time.sleep(1.0)
        scaled = lambda length: (length * dpi + 48) // 96  # rounded like MulDiv
        left, top, width, height = case.display.geometry(run.window)
        check((width, height) == (scaled(CLIENT_WIDTH), scaled(CLIENT_HEIGHT)),
              f"at {dpi} dpi the window is {width}x{height}, expected {scaled(CLIENT_WIDTH)}x{scaled(CLIENT_HEIGHT)}")
        window = case.display.screenshot().crop(left, top, width, height)
        window.save_png(os.path.join(case.artifacts, f"window-{dpi}.png"))
        view_left, view_top = scaled(228), scaled(41)
        frame = window.pixel(view_left, scaled(200))
        check(not colour_near(frame, "#A3ADF3", 24) and window.pixel(view_left - 1, scaled(200)) != frame,
              f"at {dpi} dpi the view's left frame is not at x = {view_left}")
        row = [window.pixel(x, view_top) for x in range(view_left + 12, view_left + scaled(500), 40)]
        check(all(pixel == frame for pixel in row), f"at {dpi} dpi the view's top frame is not at y = {view_top}")
        run.alt_f4()
        check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")
        run.close()


def case_show_commands(case):
    """Under a window manager (openbox), started with the maximised show command the window fills the
    work area; with the minimised-not-activated one it starts iconic, and opens in its normal size
    when restored."""
    case.display = Display(os.path.join(case.artifacts, "xvfb.log"))
    with open(os.path.join(case.artifacts, "openbox.log"), "ab") as log:
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=case.display.name),
                                   stdout=log, stderr=subprocess.STDOUT)
    starter = helper(case, "show_command_starter.exe")
    try:
        wait_until(lambda: case.display.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_result=False)
                   .count("window id"), 20, "the window manager")
        medium = case.medium()
        run = LauncherRun(case.display, case.args.prefix, os.path.join(medium, "JOV10S.exe"), medium,
                          os.path.join(case.artifacts, "wine.log"), starter=(starter, 3))  # SW_SHOWMAXIMIZED
        case.runs.append(run)
        run.wait_for_window()
        time.sleep(1.0)
        left, top, width, height = case.display.geometry(run.window)
        case.save_screen("maximised")
        check(width > CLIENT_WIDTH and height > CLIENT_HEIGHT,
              f"started maximised the window is {width}x{height} at {left},{top}, expected it to fill the screen")
        run.alt_f4()
        check(run.wait_for_exit() == 0, "Alt+F4 did not end the maximised launcher with code 0")
        run.close()  # the prefix's server goes before the next run starts its own

        run = LauncherRun(case.display, case.args.prefix, os.path.join(medium, "JOV10S.exe"), medium,
                          os.path.join(case.artifacts, "wine.log"), starter=(starter, 7))  # SW_SHOWMINNOACTIVE
        case.runs.append(run)
        def iconic():
            check(run.process.poll() is None, f"the launcher ended early with code {run.process.returncode}")
            found = case.display.run("xdotool", "search", "--name", f"^{WINDOW_NAME}$", check_result=False).split()
            states = [case.display.run("xprop", "-id", w, "WM_STATE", check_result=False) for w in found]
            return [int(w) for w, state in zip(found, states) if "Iconic" in state]
        window = wait_until(iconic, 60, "the window, minimised")[0]
        case.save_screen("minimised")
        check(not case.display.visible_windows("--name", f"^{WINDOW_NAME}$"), "the minimised window is shown")
        case.display.run("xdotool", "windowactivate", str(window), check_result=False)
        run.window = wait_until(lambda: case.display.visible_windows("--name", f"^{WINDOW_NAME}$"), 20,
                                "the window, restored")[0]
        time.sleep(1.0)
        _, _, width, height = case.display.geometry(run.window)
        check((width, height) == (CLIENT_WIDTH, CLIENT_HEIGHT),
              f"restored the window is {width}x{height}, expected {CLIENT_WIDTH}x{CLIENT_HEIGHT}")
        run.alt_f4()
        check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")
    finally:
        end_process(manager)


CASES = {
    "show_commands": case_show_commands,
    "scaling": case_scaling,
    "window": case_window,
    "launch_paths": case_launch_paths,
    "mouse": case_mouse,
    "keyboard_tab": case_keyboard_tab,
    "keyboard_arrows": case_keyboard_arrows,
    "missing_introduction": case_missing_introduction,
}

from view_cases import VIEW_CASES  # noqa: E402  (the introduction view's cases)
CASES.update(VIEW_CASES)
from accessibility_cases import ACCESSIBILITY_CASES  # noqa: E402  (read as assistive technology reads it)
CASES.update(ACCESSIBILITY_CASES)
from trust_cases import TRUST_CASES  # noqa: E402  (planted DLLs, missing system DLLs)
CASES.update(TRUST_CASES)
from picture_cases import PICTURE_CASES  # noqa: E402  (pictures that cost far more than their bytes)
CASES.update(PICTURE_CASES)
from look_cases import LOOK_CASES  # noqa: E402  (the title's and the buttons' look, sampled)
CASES.update(LOOK_CASES)


def listed_cases():
    """The case names in cases.txt, the one list that CMake registers: the lines that start with a
    lower-case letter, as CMake reads them."""
    with open(os.path.join(HERE, "cases.txt"), encoding="utf-8") as listing:
        return [line.strip() for line in listing if line[:1].islower()]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=["prefix", *CASES])
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--helpers", required=True, help="the win64 build's e2e/ folder of helper programs")
    parser.add_argument("--demo-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args(argv)
    listed = listed_cases()
    unlisted, unknown = sorted(set(CASES) - set(listed)), sorted(set(listed) - set(CASES))
    if unlisted or unknown or len(listed) != len(set(listed)):
        print(f"tests/e2e/cases.txt and the cases differ: not listed {unlisted}, listed without a case {unknown}, "
              f"listed twice {sorted({name for name in listed if listed.count(name) > 1})}", file=sys.stderr)
        return 1
    os.makedirs(args.artifacts, exist_ok=True)
    if args.case == "prefix":
        started = time.monotonic()
        prepare_prefix(args.prefix, os.path.join(args.artifacts, "wineboot.log"),
                       os.path.join(args.source_dir, "scripts", "wine_prefix.reg"))
        print(f"prefix {args.prefix} ready after {time.monotonic() - started:.1f} s")
        return 0
    for path in (args.launcher, args.standin):
        if not os.path.isfile(path):
            print(f"missing {path}", file=sys.stderr)
            return 1
    missing = missing_helpers(args.helpers)
    if missing:
        print(f"missing helper programs in {args.helpers}: {', '.join(missing)} (built by the win64 preset)",
              file=sys.stderr)
        return 1

    temp = tempfile.mkdtemp(prefix=f"jov-e2e-{args.case}-")
    case = Case(args, args.case, temp)
    passed = False
    try:
        CASES[args.case](case)
        passed = True
    except Failure as failure:
        print(f"{args.case}: FAILED: {failure}", file=sys.stderr)
    except Exception:  # a fault of the harness or of the machine, reported as a failure of the case
        traceback.print_exc()
    finally:
        if not passed:
            case.keep_evidence()
        case.close()
        shutil.rmtree(temp, ignore_errors=True)
    print(f"{args.case}: {'passed' if passed else 'FAILED'} (artefacts in {case.artifacts})")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
