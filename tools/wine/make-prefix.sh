#!/usr/bin/env bash
# make-prefix.sh PREFIX [TEMPLATE]: makes a ready Wine prefix at PREFIX once (copied from TEMPLATE
# when given, which is made first when missing and never run in), and keeps a persistent
# wineserver for PREFIX. Safe to call concurrently.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$1
template=${2:-}
source "$here/env.sh"
export WINEPREFIX=$prefix
mkdir -p "$(dirname "$prefix")"

make_prefix() {
    rm -rf "$prefix"
    if [ -n "$template" ]; then
        KAVRIN_NO_SERVER=1 "$0" "$template"
        cp -a "$template" "$prefix"
        rm -f "$prefix/.kavrin-ready"
    else
        wineboot -i >/dev/null 2>&1
        # The user's shell folders are links into the Linux home; a test machine keeps its desktop,
        # documents and downloads to itself.
        local link
        for link in "$prefix"/drive_c/users/*/*; do
            if [ -L "$link" ]; then
                rm "$link"
                mkdir "$link"
            fi
        done
        # Without a window manager a managed window costs seconds to close.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        # The skin's face name, mapped to the installed CJK font so Chinese text is visible.
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '微软雅黑' /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
        # Dialog-template and GUI fonts fall back to the CJK font for Chinese text, as Windows' own
        # font links do; without this, message texts and button labels show empty boxes.
        local face
        for face in 'Tahoma' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
                /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
        done
        wineserver -w
    fi
    touch "$prefix/.kavrin-ready"
}

# The lock's descriptor must not reach the wineserver, which outlives this script.
(
    flock 9
    [ -f "$prefix/.kavrin-ready" ] || make_prefix 9>&-
) 9>"$prefix.lock"
# One persistent server per prefix for the run; the caller stops it with `wineserver -k`.
[ -n "${KAVRIN_NO_SERVER:-}" ] && exit 0
wineserver -p60 </dev/null >/dev/null 2>&1 || true
