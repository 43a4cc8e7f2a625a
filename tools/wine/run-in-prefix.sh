#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix (ctest's emulator for the Windows build).
# The prefix comes from KAVRIN_WINEPREFIX (set per test by CMake) or WINEPREFIX; it is made on first
# use. Without a display the program runs under its own Xvfb.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${KAVRIN_WINEPREFIX:-${WINEPREFIX:?set KAVRIN_WINEPREFIX or WINEPREFIX}}
source "$here/env.sh"
"$here/make-prefix.sh" "$WINEPREFIX" || exit 1

# Wine's helper processes outlive the program and inherit its output; a file keeps them off the
# caller's pipe, which would otherwise stay open until they end.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@" >"$out" 2>&1 </dev/null
else
    wine "$@" >"$out" 2>&1 </dev/null
fi
rc=$?
grep -v -e '^X connection to' -e 'wine32 is missing' -e 'multiarch needs' -e 'dpkg --add-arch' \
    -e 'apt-get install wine32' -e '^it looks like' "$out"
exit $rc
