# Environment every Wine call of the project uses (sourced).
export WINEDEBUG=-all
# No menu entries in the Linux home, no prompts for Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
export WINEARCH=win64
# The players' Windows runs the Chinese ANSI code page (936): Wine takes it from the character
# locale (tools/install-deps.sh generates it); messages of the Linux tools stay as they were.
unset LC_ALL
export LC_CTYPE=zh_CN.UTF-8
