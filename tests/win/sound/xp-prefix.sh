#!/usr/bin/env bash
# xp-prefix.sh PREFIX TEMPLATE: a fresh machine whose Windows reports version 5.2 (winxp64).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/../app/fresh-prefix.sh" "$1" "$2"
source "$here/../../../tools/wine/env.sh"
WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine' /v Version /d winxp64 /f >/dev/null 2>&1
