"""End-to-end cases of what the launcher trusts: a DLL named like a system DLL that lies beside the
launcher is never loaded, even with Wine told to prefer such DLLs as Windows does; and a system DLL
that the system lacks costs the looks it gives, never the program. Run through run_e2e.py.
"""
import os
import shutil
import subprocess

from wine_desktop import LauncherRun, StandinLog, check, helper

GUIDE, EXIT = (113, 104), (113, 319)  # button centres in window coordinates
GUIDE_READER = "PdfFiles\\FoxitReader\\Foxit Reader.exe"

# The system DLLs outside Windows' KnownDLLs that the launcher loads itself: GDI+ and the visual
# styles (delay-loaded) and windowscodecs (GDI+ decodes pictures with it). Wine is told to prefer a
# native DLL of these names, as Windows does: none may load from the launcher's folder.
PLANTED = ("gdiplus", "uxtheme", "windowscodecs")
# Dependencies of system DLLs. Windows takes them from System32 (the launcher's load configuration
# asks so), but Wine's own user32 and shlwapi import these by the plain search order before any
# program code runs (Wine 8 ignores the load configuration): they may load from the folder only where
# they do for a program that does nothing with the launcher's import table. Left out: msimg32, which
# Wine's uxtheme imports by the plain search order though the launcher loads uxtheme from System32
# with LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows then resolves its imports there too).
DEPENDENCIES = ("shcore", "version")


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
    run.close()  # the prefix's server goes before the next run starts its own


def plant(marker_dll, folder):
    """The marker DLL under each name in `folder`; gives what tells the names that a run there loaded."""
    for name in PLANTED + DEPENDENCIES:
        shutil.copy(marker_dll, os.path.join(folder, f"{name}.dll"))
    return lambda: {entry[:-len(".dll.loaded")].lower() for entry in os.listdir(folder) if entry.endswith(".dll.loaded")}


def imported_dlls(exe):
    headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True, check=True)
    return sorted({line.split(":", 1)[1].strip().lower() for line in headers.stdout.splitlines()
                   if line.strip().startswith("DLL Name:")})


def case_planted_dlls(case):
    """A marker DLL under each name beside the launcher, native DLLs preferred: none that the launcher
    loads itself is loaded, no dependency that Wine does not load for a program that does nothing,
    and the launcher shows, opens the guide and exits as usual."""
    marker_dll = helper(case, "planted.dll")
    idle = helper(case, "idle_imports.exe")
    check(imported_dlls(idle) == imported_dlls(case.args.launcher),
          f"idle_imports.exe imports {imported_dlls(idle)}, the launcher {imported_dlls(case.args.launcher)}")
    env = overrides(PLANTED + DEPENDENCIES, "n,b")
    medium = case.medium()
    loaded = plant(marker_dll, medium)
    try:
        use_and_exit(case, medium, env)
    finally:  # a planted DLL may be why the launcher did not work: say so either way
        by_launcher = loaded()
        check(not by_launcher & set(PLANTED), "planted DLL(s) loaded from the launcher's folder: " +
              ", ".join(sorted(by_launcher & set(PLANTED))))

    baseline_folder = os.path.join(case.temp, "idle")
    os.makedirs(baseline_folder)
    shutil.copy(idle, os.path.join(baseline_folder, "JOV10S.exe"))
    loaded_by_wine = plant(marker_dll, baseline_folder)
    run = LauncherRun(case.display, case.args.prefix, os.path.join(baseline_folder, "JOV10S.exe"), baseline_folder,
                      os.path.join(case.artifacts, "wine.log"), extra_env=env)
    case.runs.append(run)
    check(run.wait_for_exit(60) == 0, "the program that does nothing did not end with code 0")
    run.close()
    by_wine = loaded_by_wine()
    print(f"loaded from the folder: by the launcher {sorted(by_launcher)}, by Wine itself {sorted(by_wine)}")
    check(by_launcher <= by_wine, "planted DLL(s) loaded from the launcher's folder that Wine itself does not load: " +
          ", ".join(sorted(by_launcher - by_wine)))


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
