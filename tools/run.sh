#!/usr/bin/env bash
# Runs the launcher under Wine against the stand-in operator servers on 127.0.0.1.
#   bash tools/run.sh [launcher arguments...]             e.g. /KavrinD, /uninst, /RizuD
#   bash tools/run.sh --play FILE [launcher arguments...]  the launcher's test copy, which plays the
#                                                         login page's part from the steps in FILE
#   bash tools/run.sh --new-tab [FILE]                    (beside a running --play) one more tab, as
#                                                         登录其他账号 -> 是 asks; FILE the next steps
# The machine is a Wine prefix kept in build/run/wineprefix between runs (delete it for a fresh
# machine). On a desktop the launcher appears on your display; without one it runs under Xvfb.
# The launcher runs from a copy inside the prefix, so /uninst deletes that copy, not the build's.
# Ctrl+C ends the launcher and everything this script started.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

run=$root/build/run
page=$run/page.txt
export WINEPREFIX=$run/wineprefix
source tools/wine/env.sh

# The page file every new child of a --play run reads when it starts (Z: is the Linux root).
use_page_file() {
    [ -f "$1" ] || { echo "no such page file: $1" >&2; exit 2; }
    [ "$(realpath "$1")" = "$(realpath -m "$page")" ] || cp "$1" "$page"
}

if [ "${1:-}" = "--new-tab" ]; then
    [ -s "$run/display" ] || { echo "no run is going (start one with --play)" >&2; exit 1; }
    [ $# -lt 2 ] || use_page_file "$2"
    export DISPLAY
    DISPLAY=$(cat "$run/display")
    probe=build/windows/tests/win/gamewnd/flow_probe.exe
    main=$(wine "$probe" main 2>/dev/null | sed -n 's/.*hwnd=\([0-9-]*\).*/\1/p' | head -n 1)
    [ -n "$main" ] || { echo "no main window is up" >&2; exit 1; }
    wine "$probe" post "$main" 1030 1 0 >/dev/null 2>&1  # UM_NEWGAME, as the chooser's 是 posts it
    echo "asked main window $main for another tab"
    exit 0
fi

program=build/windows/Kavrin.exe
targets=(--target Kavrin)
if [ "${1:-}" = "--play" ]; then
    [ $# -ge 2 ] || { echo "usage: bash tools/run.sh --play FILE [launcher arguments...]" >&2; exit 2; }
    play=$2
    shift 2
    program=build/windows/tests/win/login/kavrin_page_player.exe
    targets+=(--target kavrin_page_player --target flow_probe)
fi

bash tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows "${targets[@]}" -j "$(nproc)"

mkdir -p "$run"
KAVRIN_NO_SERVER=1 tools/wine/make-prefix.sh "$WINEPREFIX"
# A server that outlives its last process by seconds (not the test runs' minute), so that the wait
# at the end returns soon after the launcher's last process has ended.
wineserver -p5 </dev/null >/dev/null 2>&1 || true

pids=()
cleanup() {
    trap - EXIT INT TERM
    wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -f "$run/display"
}
trap cleanup EXIT
trap 'echo; echo "stopping the launcher and the servers"; cleanup; exit 130' INT TERM

rm -f "$run/standin.port"
mkdir -p "$run/standin"
/usr/bin/python3 tools/standin/server.py --port 0 --port-file "$run/standin.port" --state-dir "$run/standin" \
    >"$run/standin.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$run/standin.port" ] && break; sleep 0.1; done
[ -s "$run/standin.port" ] || { echo "the stand-in servers did not start: see $run/standin.log" >&2; exit 1; }
port=$(tr -d '[:space:]' <"$run/standin.port")
host=127.0.0.1:$port
echo "stand-in servers: http://$host/ (log: $run/standin.log)"

key='HKLM\Software\Morvane\GameLogin\Servers'
setting() { wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
setting StatisticsHost "$host"
setting UpdateHost "$host"
setting NoticeHost "$host"
setting AllowedDomains "127.0.0.1"
setting SiblingSiteAddress "http://$host/site/"
setting WebGamePageAddress "http://$host/webgame/"
setting LoginPageAddress "http://$host/tq/"
setting QQSignInPagePrefix "http://$host/qq.aspx?"
setting QQCallbackPageAddress "http://$host/isLogin/tq/inpage/qqback.aspx"
setting QQAuthorizeAddress "http://$host/oauth2.0/authorize"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "launcher on your display $DISPLAY"
else
    DISPLAY=$(tools/wine/start-xvfb.sh "$run/xvfb.pid")
    export DISPLAY
    pids+=("$(cat "$run/xvfb.pid")")
    echo "no display: the launcher runs under Xvfb on $DISPLAY."
    echo "  see it: import -display $DISPLAY -window root $run/screen.png   (then open the PNG)"
fi
echo "$DISPLAY" >"$run/display"

copy_dir=$WINEPREFIX/drive_c/kavrin-run
mkdir -p "$copy_dir"
cp "$program" "$copy_dir/"
program=$(basename "$program")
if [ -n "${play:-}" ]; then
    use_page_file "$play"
    export KAVRIN_PAGE_SCRIPT="Z:$page" KAVRIN_PAGE_REPORT="Z:$run/page-report.txt"
    echo "page steps: $page (rewrite it, then bash tools/run.sh --new-tab, for the next tab)"
    echo "page report: $run/page-report.txt"
fi

echo "starting: C:\\kavrin-run\\$program $*"
# In the background, so that Ctrl+C reaches the trap at once instead of after the program.
wine "C:\\kavrin-run\\$program" "$@" </dev/null >>"$run/wine.log" 2>&1 &
wait $! || true
# Processes the launcher started (the installed copy, game windows) end before the servers do.
echo "waiting for the launcher's processes to end (Ctrl+C stops everything)"
wineserver -w &
wait $!
