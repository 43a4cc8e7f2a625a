#!/usr/bin/env bash
# Runs the launcher under Wine against the stand-in operator servers on 127.0.0.1.
#   bash tools/run.sh [launcher arguments...]     e.g. /KavrinD, /uninst, /RizuD
# The machine is a Wine prefix kept in build/run/wineprefix between runs (delete it for a fresh
# machine). On a desktop the launcher appears on your display; without one it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Kavrin -j "$(nproc)"

run=$root/build/run
mkdir -p "$run"
export WINEPREFIX=$run/wineprefix
source tools/wine/env.sh
KAVRIN_NO_SERVER=1 tools/wine/make-prefix.sh "$WINEPREFIX"
# A server that outlives its last process by seconds (not the test runs' minute), so that the wait
# at the end returns soon after the launcher's last process has ended.
wineserver -p5 </dev/null >/dev/null 2>&1 || true

pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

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

echo "starting: wine build/windows/Kavrin.exe $*"
wine build/windows/Kavrin.exe "$@" || true
# Processes the launcher started (the installed copy, game windows) end before the servers do.
echo "waiting for the launcher's processes to end (Ctrl+C stops everything)"
wineserver -w
