#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run command need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ googletest libgtest-dev
    clang libclang-rt-14-dev clang-format
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    wine wine64 xvfb xauth x11-utils imagemagick
    libgnutls30 fonts-wqy-microhei osslsigncode openssl faketime
    python3 python3-pil fonts-dejavu-core locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The players' machines run the Chinese ANSI code page (936); Wine takes it from a zh_CN locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing locale zh_CN.UTF-8 (run as root to generate it)" >&2
        exit 1
    fi
    localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
