#!/usr/bin/env bash
# gallery-shot.sh [OUTPUT.png]: screenshot of the toolkit gallery (every skinned window and control
# in its states) under a fresh Xvfb, by default build/windows/gallery.png. Builds nothing: run
# `cmake --preset windows && cmake --build --preset windows` first. Runs the gallery in the tests'
# prefix and stops what it started (Xvfb, the gallery, a wineserver it had to start).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/windows
exe=$build/tests/win/gallery/kavrin_gallery.exe
out=${1:-$build/gallery.png}
if [ ! -f "$exe" ]; then
    echo "missing $exe: build the windows preset first" >&2
    exit 1
fi
source "$root/tools/wine/env.sh"
export WINEPREFIX=$build/wineprefix

mkdir -p "$build"
# The wineserver of a prefix listens on a socket named after the prefix's device and inode.
server_socket() {
    [ -d "$WINEPREFIX" ] || return 0
    read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
    printf '/tmp/.wine-%s/server-%x-%x/socket\n' "$(id -u)" "$dev" "$ino"
}
had_server=no
sock=$(server_socket)
[ -n "$sock" ] && [ -S "$sock" ] && had_server=yes

xvfb_pid_file=$(mktemp)
gallery_pid=
cleanup() {
    [ -n "$gallery_pid" ] && kill "$gallery_pid" 2>/dev/null && wait "$gallery_pid" 2>/dev/null
    [ "$had_server" = no ] && wineserver -k 2>/dev/null
    kill "$(cat "$xvfb_pid_file")" 2>/dev/null
    rm -f "$xvfb_pid_file"
}
trap cleanup EXIT

display=$("$root/tools/wine/start-xvfb.sh" "$xvfb_pid_file")
"$root/tools/wine/make-prefix.sh" "$WINEPREFIX"
DISPLAY=$display wine "$exe" --exit-after 60 >/dev/null 2>&1 </dev/null &
gallery_pid=$!

# Wait for the gallery's windows to be mapped, then give them a moment to paint.
for _ in $(seq 1 100); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q 'Morvane - Tessaly'; then
        break
    fi
    sleep 0.2
done
sleep 2
import -display "$display" -window root "$out"
echo "$out"
