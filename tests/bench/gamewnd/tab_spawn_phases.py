"""Where a tab's spawn goes, from a trace of bench_tab_spawn.exe: for each round, the time after the
spawn at which the tab's process (and the bare browser host's) reaches each step, as the Wine trace
shows it, with the medians over the rounds. Run the benchmark under the trace (one command line):

    (export WINEPREFIX=$PWD/build/windows/wineprefix; source tools/wine/env.sh;
     WINEDEBUG=+timestamp,+pid,+debugstr,+loaddll,+win DISPLAY=$d
     wine build/windows/tests/bench/gamewnd/bench_tab_spawn.exe 5 >trace.txt 2>&1 </dev/null)
    python3 tests/bench/gamewnd/tab_spawn_phases.py trace.txt

The trace itself slows the processes down: compare its totals with an untraced run.
"""

import re
import statistics
import sys

LINE = re.compile(r"^(\d+\.\d+):([0-9a-f]+):([0-9a-f]+):(.*)$")
CREATED = re.compile(r"NtUserCreateWindowEx hwnd (0x[0-9a-f]+)")


def dll(name):
    return lambda msg: "loaddll" in msg and name in msg


def window(cls):
    return lambda msg: "WIN_CreateWindowEx" in msg and cls in msg


# (step, test of a trace line, which occurrence)
TAB_STEPS = [
    ("executable mapped", dll("kavrin_page_player.exe"), 1),
    ("static imports loaded (SHELL32)", dll("SHELL32.dll"), 1),
    ("user32 and the X11 driver up", dll("winex11.drv"), 1),
    ("GDI+ loaded", dll("gdiplus.dll"), 1),
    ("login background window created", window("#8002"), 1),
    ("windowscodecs loaded (first decode)", dll("windowscodecs.dll"), 1),
    ("background drawn (UpdateLayeredWindow)", lambda msg: "NtUserUpdateLayeredWindow" in msg, 1),
    ("login page window created", window("#8002"), 2),
    ("wininet, urlmon, ieframe loaded", dll("ieframe.dll"), 1),
    ("control window (Shell Embedding)", window("Shell Embedding"), 1),
    ("document view (Shell DocObject View)", window("Shell DocObject View"), 1),
    ("login page navigation started", window("URL Moniker Notification Window"), 1),
    ("control in place, focused", lambda msg: "NtUserSetFocus" in msg, 1),
    ("login page navigation ended by the app: address", None, 1),
]
HOST_STEPS = [
    ("executable mapped", dll("bench_bare_browser.exe"), 1),
    ("user32 and the X11 driver up", dll("winex11.drv"), 1),
    ("popup created", window("KavrinBareBrowser"), 1),
    ("wininet, urlmon, ieframe loaded", dll("ieframe.dll"), 1),
    ("control window (Shell Embedding)", window("Shell Embedding"), 1),
    ("document view (Shell DocObject View)", window("Shell DocObject View"), 1),
    ("login page navigation started", window("URL Moniker Notification Window"), 1),
]


def measure(lines, start, ends, steps, exe):
    at = {}
    for i in [i for i, line in enumerate(lines) if start in line]:
        t0 = float(LINE.match(lines[i]).group(1))
        pid, seen, counts = None, {}, {}
        moniker = None  # the first navigation's notification window, destroyed when it ends
        for line in lines[i + 1 :]:
            m = LINE.match(line)
            if not m:
                continue
            ms, proc, msg = (float(m.group(1)) - t0) * 1000, m.group(2), m.group(4)
            if "debugstr" in msg:
                for end in ends:
                    if end in msg:
                        seen.setdefault(end, ms)
                if all(end in seen for end in ends):
                    break
                continue
            if pid is None:
                if not dll(exe)(msg):
                    continue
                pid = proc
            if proc != pid:
                continue
            for name, test, nth in steps:
                if test is None:
                    if moniker and f"NtUserDestroyWindow ({moniker})" in msg:
                        seen.setdefault(name, ms)
                elif test(msg):
                    counts[name] = counts.get(name, 0) + 1
                    if counts[name] == nth:
                        seen.setdefault(name, ms)
            if "URL Moniker" in msg and "WIN_CreateWindowEx" in msg and moniker is None:
                moniker = "next"
            elif moniker == "next" and CREATED.search(msg):
                moniker = CREATED.search(msg).group(1)
        for name, ms in seen.items():
            at.setdefault(name, []).append(ms)
    print(f"{'step':52s} {'at ms':>7s} {'takes':>6s}  (rounds, min-max)")
    before = 0.0
    for name in [s[0] for s in steps] + ends:
        if name in at:
            med = statistics.median(at[name])
            print(f"{name:52s} {med:7.1f} {med - before:6.1f}  ({len(at[name])}, {min(at[name]):.0f}-{max(at[name]):.0f})")
            before = med


def main():
    with open(sys.argv[1], errors="replace") as f:
        lines = f.read().splitlines()
    print("tab (kavrin_page_player.exe /newgm), ms after the spawn")
    measure(lines, "tabspawn: spawn tab", ["tabspawn: title", "tabspawn: attach"], TAB_STEPS,
            "kavrin_page_player.exe")
    print("\nbare browser host, ms after the spawn")
    measure(lines, "tabspawn: spawn bare browser host", ["tabspawn: host ready", "tabspawn: host login"],
            HOST_STEPS, "bench_bare_browser.exe")


if __name__ == "__main__":
    main()
