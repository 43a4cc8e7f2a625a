#!/usr/bin/env bash
# start-xvfb.sh PIDFILE: starts Xvfb on a free display, writes its PID, prints the display name.
set -euo pipefail
pidfile=$1
for n in $(seq 91 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 50); do
        if [ -e "/tmp/.X11-unix/X$n" ]; then
            echo ":$n"
            exit 0
        fi
        kill -0 "$(cat "$pidfile")" 2>/dev/null || break
        sleep 0.1
    done
done
echo "no free X display" >&2
exit 1
