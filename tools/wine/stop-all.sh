#!/usr/bin/env bash
# stop-all.sh DIR: stops the wineserver of every prefix made under DIR (each prefix has its own).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"
find "$1" -maxdepth 4 -name .kavrin-ready -printf '%h\n' 2>/dev/null | while read -r prefix; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
done
