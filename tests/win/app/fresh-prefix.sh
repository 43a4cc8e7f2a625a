#!/usr/bin/env bash
# fresh-prefix.sh PREFIX TEMPLATE: the launch tests' own machine, made anew from the clean template
# for every run, so their registry and install folder are theirs alone.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../../tools/wine
source "$tools/env.sh"
prefix=$1
if [ -f "$prefix/.kavrin-ready" ]; then
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
fi
rm -rf "$prefix"
exec "$tools/make-prefix.sh" "$prefix" "$2"
