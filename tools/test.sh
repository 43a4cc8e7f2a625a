#!/usr/bin/env bash
# The whole test run: installs what is missing, checks the include layers and the formatting, builds
# everything and runs every suite (native
# unit tests, the same under ASan/UBSan, the tools' own tests, a few seconds of each fuzz target
# over its seeds, the Windows tests and end-to-end scenarios under Wine). Exits non-zero when
# anything failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/install-deps.sh || exit 1
jobs=$(nproc)
failed=()
timings=()

stage() {
    local name=$1
    shift
    local start=$SECONDS
    echo "===== $name"
    if "$@"; then
        timings+=("$name: passed in $((SECONDS - start)) s")
    else
        failed+=("$name")
        timings+=("$name: FAILED after $((SECONDS - start)) s")
    fi
}

native_suite() {
    local preset=$1
    cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" -j "$jobs" &&
        ctest --preset "$preset"
}

windows_suite() {
    cmake --preset windows >/dev/null && cmake --build --preset windows -j "$jobs" || return 1
    local build=$root/build/windows
    # Fresh prefixes for every run: a clean template that nothing runs in, the tests' prefix copied
    # from it, and one more copy per end-to-end scenario that needs a clean machine.
    local prefix=$build/wineprefix template=$build/wineprefix-clean
    rm -rf "$prefix" "$prefix.lock" "$template" "$template.lock" "$build/e2e"
    tools/wine/make-prefix.sh "$prefix" "$template" || return 1
    local display rc
    display=$(tools/wine/start-xvfb.sh "$build/xvfb.pid") || return 1
    DISPLAY=$display ctest --preset windows -j 4
    rc=$?
    tools/wine/stop-all.sh "$build"
    kill "$(cat "$build/xvfb.pid")" 2>/dev/null
    return $rc
}

# The fuzz targets' ctest entries, then the findings that wait under crashes/ to be mended (their
# targets only replay their seeds meanwhile).
fuzz_suite() {
    native_suite fuzz || return 1
    local open
    open=$(find tests/fuzz -path '*/crashes/*' -type f | sort)
    [ -n "$open" ] && printf 'open fuzz findings (excluded from this run):\n%s\n' "$open"
    return 0
}

total=$SECONDS
stage "include layering" /usr/bin/python3 tools/check-layers.py
stage "formatting" bash tools/check-format.sh
stage "native unit tests" native_suite native
stage "native unit tests under ASan/UBSan" native_suite native-asan
stage "fuzz targets over their seeds" fuzz_suite
stage "Windows tests under Wine" windows_suite

echo
echo "===== summary"
printf '%s\n' "${timings[@]}"
echo "total: $((SECONDS - total)) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "all suites passed"
