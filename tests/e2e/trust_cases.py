"""End-to-end cases of what the launcher trusts: a DLL named like a system DLL that lies beside the
launcher is never loaded, even with Wine told to prefer such DLLs as Windows does; and a system DLL
that the system lacks costs the looks it gives, never the program. Run through run_e2e.py.
"""
import os
import shutil

from wine_desktop import StandinLog, check, helper

GUIDE, EXIT = (113, 104), (113, 319)  # button centres in window coordinates
GUIDE_READER = "PdfFiles\\FoxitReader\\Foxit Reader.exe"

# The system DLLs outside Windows' KnownDLLs that the launcher loads itself: GDI+ and the visual
# styles (delay-loaded) and windowscodecs (GDI+ decodes pictures with it). Wine is told to prefer a
# native DLL of these names, as Windows does. Left out: msimg32, shcore and version, which Wine's own
# uxtheme, shlwapi and kernel DLLs import by the plain search order, before or beside anything the
# launcher does (Windows resolves its system DLLs' dependencies in System32); the import check keeps
# them out of the launcher's import table, and it asks for shcore from System32 only.
PLANTED = ("gdiplus", "uxtheme", "windowscodecs")


def overrides(names, mode):
    return {"WINEDLLOVERRIDES": f"mscoree,mshtml=;{','.join(names)}={mode}"}


def use_and_exit(case, medium, extra_env):
    """Starts the launcher, opens the guide with its button and leaves with the exit button."""
    run = case.start(medium, extra_env=extra_env)
    case.save_screen("shown")
    run.click(*GUIDE)
    entries = StandinLog(medium).wait_for(1)
    check(entries[0][0] == GUIDE_READER, f"the guide button started {entries[0][0]!r}, expected the reader")
    check(run.is_shown(), "the launcher is gone after opening the guide")
    run.click(*EXIT)
    check(run.wait_for_exit() == 0, "the exit button did not end the launcher with code 0")


def case_planted_dlls(case):
    """A marker DLL under each name beside the launcher, native DLLs preferred: none is loaded, and
    the launcher shows, opens the guide and exits as usual."""
    planted = helper(case, "planted.dll")
    medium = case.medium()
    for name in PLANTED:
        shutil.copy(planted, os.path.join(medium, f"{name}.dll"))
    try:
        use_and_exit(case, medium, overrides(PLANTED, "n,b"))
    finally:  # a planted DLL may be why the launcher did not work: say so either way
        loaded = sorted(entry[:-len(".loaded")] for entry in os.listdir(medium) if entry.endswith(".loaded"))
        check(not loaded, "planted DLL(s) loaded from the launcher's folder: " + ", ".join(loaded))


def case_missing_system_dlls(case):
    """The system DLLs that only add looks (GDI+, visual styles) are missing: the launcher still
    shows, opens the guide and exits."""
    use_and_exit(case, case.medium(), overrides(("gdiplus", "uxtheme"), ""))


def case_guarded_window(case):
    """A window procedure guarded as the launcher's are throws on every click (out of memory, then
    a plain error): each click shows the error box, titled after the program's file name, and once
    it is closed the program goes on; Alt+F4 then ends it with code 0."""
    throwing = helper(case, "throwing_window.exe")
    folder = os.path.join(case.temp, "guarded")
    os.makedirs(folder)
    shutil.copy(throwing, os.path.join(folder, "JOV10S.exe"))
    run = case.start(folder)
    for click in (1, 2):
        run.click(300, 200)
        box = run.wait_for_error_box("Jov10s")
        case.save_screen(f"error-box-{click}")
        run.close_error_box(box)
        check(run.is_shown(), f"the program is gone after the error of click {click}")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the program with code 0")


TRUST_CASES = {
    "guarded_window": case_guarded_window,
    "planted_dlls": case_planted_dlls,
    "missing_system_dlls": case_missing_system_dlls,
}
