#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz (the fuzz preset, build/fuzz).
#
#   tools/fuzz.sh <target|all> <seconds>   builds, then runs each target that long (one after
#                                          another, nice'd) and prints executions and findings
#   tools/fuzz.sh --list                   the targets
#   tools/fuzz.sh --test <target> <sec>    what ctest runs: no build, a fresh corpus, a fixed seed
#
# A long run keeps its corpus in build/fuzz/corpus/<target> between runs and writes what it finds
# to build/fuzz/artifacts/<target>/; a finding worth keeping goes to tests/fuzz/<area>/<target>/crashes.
# FUZZ_NO_BUILD=1 skips the build (for several runs started side by side).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/fuzz
launcher=()

targets() {
    local dir
    for dir in "$root"/tests/fuzz/*/*/seeds; do
        basename "$(dirname "$dir")"
    done
}

binary_of() {
    find "$build/tests/fuzz" -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1
}

seeds_of() {
    local dir
    for dir in "$root"/tests/fuzz/*/"$1"/seeds; do
        [ -d "$dir" ] && echo "$dir"
    done
}

# run_target <target> <seconds> <corpus dir> <log> [libFuzzer options]
run_target() {
    local name=$1 seconds=$2 corpus=$3 log=$4
    shift 4
    local bin seeds
    bin=$(binary_of "$name")
    seeds=$(seeds_of "$name")
    if [ -z "$bin" ] || [ -z "$seeds" ]; then
        echo "$name: no such fuzz target (build the fuzz preset first)" >&2
        return 2
    fi
    local artifacts=$build/artifacts/$name
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    "${launcher[@]}" "$bin" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds" >"$log" 2>&1
}

summary() {
    local name=$1 log=$2 rc=$3
    local runs secs finding
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    finding=$(grep -m 1 -E '^(==[0-9]+==ERROR|SUMMARY:|FUZZ PROPERTY FAILED|.*runtime error:)' "$log")
    if [ "$rc" -eq 0 ]; then
        echo "$name: ${runs:-?} executions in ${secs:-?} s, no finding"
    else
        echo "$name: FINDING after ${runs:-?} executions: ${finding:-exit $rc}"
        grep -m 1 -E 'Test unit written to|artifact_prefix' "$log"
        echo "  log: $log"
    fi
}

case "${1:-}" in
--list)
    targets
    exit 0
    ;;
--test)
    [ $# -eq 3 ] || { echo "usage: $0 --test <target> <seconds>" >&2; exit 2; }
    corpus=$build/test-corpus/$2
    rm -rf "$corpus"
    log=$build/logs/test-$2.log
    run_target "$2" "$3" "$corpus" "$log" -seed=1
    rc=$?
    [ "$rc" -eq 2 ] && exit 2
    summary "$2" "$log" "$rc"
    [ "$rc" -ne 0 ] && tail -n 40 "$log"
    exit $rc
    ;;
""|-*)
    echo "usage: $0 <target|all> <seconds> | --list | --test <target> <seconds>" >&2
    exit 2
    ;;
esac

[ $# -eq 2 ] || { echo "usage: $0 <target|all> <seconds>" >&2; exit 2; }
which=$1 seconds=$2
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
    bash "$root/tools/install-deps.sh" || exit 1
    (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j 2) || exit 1
fi
if [ "$which" = all ]; then
    mapfile -t names < <(targets)
else
    names=("$which")
fi
failed=0
for name in "${names[@]}"; do
    log=$build/logs/$name.log
    launcher=(nice -n 10)
    run_target "$name" "$seconds" "$build/corpus/$name" "$log" -use_value_profile=1
    rc=$?
    [ "$rc" -eq 2 ] && { failed=1; continue; }
    summary "$name" "$log" "$rc"
    [ "$rc" -ne 0 ] && failed=1
done
exit $failed
