"""Drives the win64 launcher under Wine on a private Xvfb display for the end-to-end tests.

A test opens a Display (its own Xvfb, with a work area published on the root window), then a
LauncherRun inside it: a wineserver of its own in the shared prefix, the launcher in a medium folder,
and helpers for keys, clicks, screenshots and the stand-ins' log. Everything started is ended by its
PID when the run or the display closes. Facts about Wine relied on here: wine64 returns the program's
exit code; without a window manager keys reach a window only with the X focus set on it and the
pointer over it; Xvfb must keep root properties (-noreset) for Wine to see _NET_WORKAREA.
"""
import hashlib
import os
import struct
import subprocess
import time
import zlib

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
# A work area that is not the screen (a task bar at the left and one at the bottom), so that centring
# in it differs from centring on the screen.
WORK_AREA = (100, 0, 1180, 984)
WINDOW_NAME = "Jovarel Setup"


class Failure(Exception):
    """A check of an end-to-end test failed."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls `predicate` until it returns a true value, which is returned; fails after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def end_process(process, grace=10):
    """Ends a process that we started, if it still runs: politely first, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wine_environment(prefix, display=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", JOV_STANDIN_QUIET="1")
    env.pop("DISPLAY", None)
    if display is not None:
        env["DISPLAY"] = display
    return env


# The helper programs of these tests (tests/e2e/win/), which the win64 build makes into its e2e/ folder.
HELPERS = ("accessibility_probe.exe", "gdi_probe.exe", "idle_imports.exe", "planted.dll", "show_command_starter.exe",
           "system_colours.exe", "throwing_window.exe", "view_box_reader.exe", "view_clipboard_holder.exe")


def missing_helpers(folder):
    return [name for name in HELPERS if not os.path.isfile(os.path.join(folder, name))]


def helper(case, name):
    """The path of a helper program as the win64 build made it."""
    assert name in HELPERS, name
    path = os.path.join(case.args.helpers, name)
    check(os.path.isfile(path), f"no helper program {path}: build the win64 preset")
    return path


def windows_path(unix_path):
    """The path under which a Wine program sees a Unix file (drive Z: is the Unix root)."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class WineServer:
    """A wineserver of our own for `prefix`, in the foreground so that its PID is ours to end. It
    leaves by itself once the last program of the prefix has ended."""

    def __init__(self, prefix, env, log):
        os.makedirs(prefix, exist_ok=True)
        self.process = subprocess.Popen([WINESERVER, "-f", "-p0"], env=env, cwd=prefix, stdout=log,
                                        stderr=subprocess.STDOUT)

        def listening():
            # The server works in the folder of its socket, which it creates before it listens.
            check(self.process.poll() is None, "wineserver ended at once (is another one running?)")
            try:
                return os.path.exists(os.path.join(os.readlink(f"/proc/{self.process.pid}/cwd"), "socket"))
            except OSError:
                return False
        try:
            wait_until(listening, 30, "the wineserver's socket")
        except Failure:
            self.finish(0)
            raise

    def finish(self, timeout=30):
        """Waits for the server to leave by itself; ends it when it does not."""
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            end_process(self.process)


def prepare_prefix(prefix, log_path, settings):
    """Creates the shared prefix once (wineboot takes 10-20 s) and imports the registry file
    `settings` whenever it has changed; later calls find the prefix ready."""
    stamp = os.path.join(prefix, ".jov-ready")
    with open(settings, "rb") as reg:
        wanted = hashlib.sha256(reg.read()).hexdigest()
    booted = os.path.exists(stamp)
    if booted:
        with open(stamp) as ready:
            if ready.read().strip() == wanted:
                return
    env = wine_environment(prefix)
    with open(log_path, "ab") as log:
        server = WineServer(prefix, env, log)
        steps = [] if booted else [[WINE64, "wineboot", "-i"]]
        steps.append([WINE64, "regedit", "/S", windows_path(settings)])
        for command in steps:
            result = subprocess.run(command, env=env, stdout=log, stderr=subprocess.STDOUT, timeout=300)
            if result.returncode != 0:
                break
        server.finish(60)
    check(result.returncode == 0, f"{command[1]} failed with {result.returncode}, see {log_path}")
    with open(stamp, "w") as ready:
        ready.write(wanted + "\n")


class Display:
    """A private Xvfb display; `run` calls an X tool on it."""

    def __init__(self, log_path):
        self.log = open(log_path, "ab")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    self.close()
                    raise Failure("Xvfb did not report its display number")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.run("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                 ", ".join(str(v) for v in WORK_AREA))

    def run(self, *command, timeout=30, check_result=True):
        env = dict(os.environ, DISPLAY=self.name)
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
        if check_result and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self, *pattern):
        """Ids of mapped windows matching an xdotool search pattern (flags, then the pattern)."""
        out = self.run("xdotool", "search", "--onlyvisible", *pattern, check_result=False)
        return [int(line) for line in out.split()]

    def top_level_windows(self):
        """Mapped children of the root window (without a window manager, every top-level window)."""
        ids = []
        for line in self.run("xwininfo", "-root", "-children").splitlines():
            line = line.strip()
            if line.startswith("0x"):
                window = int(line.split()[0], 16)
                if "Map State: IsViewable" in self.run("xwininfo", "-id", hex(window), check_result=False):
                    ids.append(window)
        return ids

    def geometry(self, window):
        """(left, top, width, height) of a window on the screen."""
        values = {}
        for line in self.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def screenshot(self):
        """The whole screen as an Image."""
        return Image.from_ppm(subprocess.run(
            ["import", "-display", self.name, "-window", "root", "-depth", "8", "ppm:-"],
            capture_output=True, check=True, timeout=30).stdout)

    def pointer(self):
        out = self.run("xdotool", "getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def move_pointer(self, x, y):
        # mousemove --sync hangs when the pointer is already there: poll instead.
        self.run("xdotool", "mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), 10, f"the pointer at {x},{y}")

    def close(self):
        end_process(self.process)
        self.log.close()


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def from_ppm(cls, data):
        fields, position = [], 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position)
                continue
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        check(fields[0] == b"P6" and fields[3] == b"255", "screenshot is not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[position + 1:position + 1 + width * height * 3])

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def crop(self, left, top, width, height):
        rows = [self.pixels[((top + y) * self.width + left) * 3:((top + y) * self.width + left + width) * 3]
                for y in range(height)]
        return Image(width, height, b"".join(rows))

    def save_png(self, path):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        stride = self.width * 3
        raw = b"".join(b"\0" + self.pixels[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


def colour_near(actual, expected_hex, tolerance):
    expected = tuple(int(expected_hex[i:i + 2], 16) for i in (1, 3, 5))
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


class StandinLog:
    """The lines that the stand-ins append to standin.log at the medium's root: (name, command line,
    current directory)."""

    def __init__(self, medium):
        self.path = os.path.join(medium, "standin.log")

    def entries(self):
        try:
            with open(self.path, encoding="utf-8") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        return [tuple(line.split("\t")) for line in text.splitlines()]

    def wait_for(self, count, timeout=30):
        """Waits until the log holds `count` lines, then a moment longer to catch any extra one."""
        wait_until(lambda: len(self.entries()) >= count, timeout, f"{count} line(s) in {self.path}")
        time.sleep(1.0)
        entries = self.entries()
        check(len(entries) == count, f"expected {count} launch(es), the log has {len(entries)}: {entries}")
        return entries


def split_command_line(command_line):
    """The program part (unquoted) and the rest after the separating blanks, as Windows splits it."""
    if command_line.startswith('"'):
        end = command_line.find('"', 1)
        check(end > 0, f"unbalanced quote in {command_line!r}")
        program, rest = command_line[1:end], command_line[end + 1:]
    else:
        program, _, rest = command_line.partition(" ")
        rest = " " + rest if rest else ""
    check(rest == "" or rest.startswith(" "), f"no blank after the program in {command_line!r}")
    return program, rest.lstrip(" ")


class LauncherRun:
    """One run of the launcher from `working_dir` on `display`, with its own wineserver."""

    def __init__(self, display, prefix, launcher, working_dir, log_path, starter=None, extra_env=None):
        """`starter`: (a Windows program that starts another with a show command, the command's number);
        without it the launcher is run directly."""
        self.display = display
        self.log = open(log_path, "ab")
        env = wine_environment(prefix, display.name)
        env.update(extra_env or {})
        self.server = WineServer(prefix, env, self.log)
        command = [WINE64, starter[0], str(starter[1]), windows_path(launcher)] if starter else [WINE64, launcher]
        self.process = subprocess.Popen(command, cwd=working_dir, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None

    def wait_for_window(self, timeout=60):
        def shown():
            check(self.process.poll() is None, f"the launcher ended early with code {self.process.returncode}")
            windows = self.display.visible_windows("--name", f"^{WINDOW_NAME}$")
            return windows[0] if windows else None
        self.window = wait_until(shown, timeout, f"the window \"{WINDOW_NAME}\"", interval=0.05)
        return self.window

    def is_shown(self):
        return self.process.poll() is None and self.window in self.display.visible_windows(
            "--name", f"^{WINDOW_NAME}$")

    def screen_point(self, x, y):
        left, top, _, _ = self.display.geometry(self.window)
        return left + x, top + y

    def focus(self, park=(600, 20)):
        """Gives the window the X focus and parks the pointer over it (on the title, no button)."""
        self.display.move_pointer(*self.screen_point(*park))
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        time.sleep(0.3)

    def keys(self, *names):
        for name in names:
            self.display.run("xdotool", "key", "--clearmodifiers", name)
            time.sleep(0.25)

    def alt_f4(self):
        """Alt+F4 on the launcher: focused first, since a stand-in or a box may hold the focus."""
        self.focus()
        self.keys("alt+F4")

    def click(self, x, y, repeat=1):
        self.display.move_pointer(*self.screen_point(x, y))
        self.display.run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", "1")
        time.sleep(0.3)

    def press_and_release_elsewhere(self, x, y, release_x, release_y):
        self.display.move_pointer(*self.screen_point(x, y))
        self.display.run("xdotool", "mousedown", "1")
        time.sleep(0.2)
        self.display.move_pointer(*self.screen_point(release_x, release_y))
        self.display.run("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def wait_for_error_box(self, title, timeout=30):
        """The program's message box, once it is mapped beside the window (without a window manager,
        as a second top-level window), checked to be titled `title`; its id."""
        boxes = wait_until(lambda: [w for w in self.display.top_level_windows() if w != self.window], timeout,
                           f"the error box \"{title}\"")
        shown = self.display.run("xdotool", "getwindowname", str(boxes[0])).strip()
        check(shown == title, f"the error box is titled {shown!r}, expected {title!r}")
        return boxes[0]

    def close_error_box(self, box, timeout=30):
        """Presses Enter (the box's OK button) with the X focus on the box and the pointer over it,
        and waits until the box is gone."""
        left, top, width, _ = self.display.geometry(box)
        self.display.move_pointer(left + width // 2, top + 8)
        self.display.run("xdotool", "windowfocus", "--sync", str(box))
        self.keys("Return")
        wait_until(lambda: box not in self.display.top_level_windows(), timeout, "the error box to close")

    def wait_for_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the launcher did not end within {timeout} s") from None

    def close(self):
        """Ends the launcher if it still runs, then lets the prefix's server go."""
        end_process(self.process)
        self.server.finish()
        self.log.close()
