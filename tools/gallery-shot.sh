#!/usr/bin/env bash
# gallery-shot.sh [OUTPUT.png]: screenshot of the toolkit gallery (every skinned window and control
# in its states) under a fresh Xvfb, by default build/windows/gallery.png. Builds nothing: run
# `cmake --preset windows && cmake --build --preset windows` first. Runs the gallery in a prefix of
# its own (a wineserver kept alive by a test run on another display would show its windows there)
# and stops what it started (Xvfb, the gallery, the prefix's wineserver).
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
export WINEPREFIX=$build/gallery-wineprefix

mkdir -p "$build"

xvfb_pid_file=$(mktemp)
gallery_pid=
cleanup() {
    [ -n "$gallery_pid" ] && kill "$gallery_pid" 2>/dev/null && wait "$gallery_pid" 2>/dev/null
    wineserver -k 2>/dev/null
    kill "$(cat "$xvfb_pid_file")" 2>/dev/null
    rm -f "$xvfb_pid_file"
}
trap cleanup EXIT

display=$("$root/tools/wine/start-xvfb.sh" "$xvfb_pid_file")
"$root/tools/wine/make-prefix.sh" "$WINEPREFIX" "$build/wineprefix-clean"
DISPLAY=$display wine "$exe" --exit-after 60 >/dev/null 2>&1 </dev/null &
gallery_pid=$!

# Wait for the gallery's windows to be mapped, then until two painted screenshots a second apart
# agree (a fresh prefix takes a few seconds to paint every control).
for _ in $(seq 1 100); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q 'Morvane - Tessaly'; then
        break
    fi
    sleep 0.2
done
previous=
for _ in $(seq 1 30); do
    sleep 1
    import -display "$display" -window root "$out"
    # A screen of one colour has nothing painted yet.
    [ "$(convert "$out" -format %k info:)" -gt 1 ] || continue
    current=$(md5sum <"$out")
    [ "$current" = "$previous" ] && break
    previous=$current
done
echo "$out"
