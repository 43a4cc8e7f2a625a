"""Benchmark, run by hand: CPU time each of the launcher's processes takes over 10 s while idle with
three tabs (the main window and three game windows whose pages stay blank under Wine), and
wineserver's. The tabs are opened and logged in as in tests/bench/mainwnd/idle_cpu.py (the
page-playing test copy, whose timer ends once it has played its login, so each process then runs
only the launcher's own code; the notice pop-up has come and gone before the figure is taken),
which also compares the total with four bare dialogs.

    DISPLAY=:N /usr/bin/python3 tests/bench/gamewnd/idle_cpu.py [rounds]   (after the windows build)
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwnd"))

import idle_cpu as tabs  # noqa: E402


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    server = tabs.StandinProcess().start()
    machine = None
    try:
        machine = tabs.prepare(server, "bench-idle")
        for r in range(rounds):
            try:
                started = tabs.open_three_tabs(machine)
                time.sleep(max(tabs.SETTLE_SECONDS, started + tabs.NOTICE_DONE_SECONDS - time.monotonic()))
                used = tabs.idle_percent(machine.prefix,
                                         {"main": tabs.is_main, "tabs": tabs.is_tab, "wineserver": tabs.is_server})
            finally:
                tabs.stop_machine_processes(machine)
            print("round %d, %% of one core over %d s idle with three tabs: main window %.2f, game windows %s, "
                  "wineserver %.2f" % (r, tabs.IDLE_SECONDS, used["main"][0],
                                       " ".join("%.2f" % t for t in used["tabs"][1]), used["wineserver"][0]),
                  flush=True)
    finally:
        if machine:
            machine.close()
        server.stop()


if __name__ == "__main__":
    main()
