# Environment every Wine call of the project uses (sourced).
export WINEDEBUG=-all
# No menu entries in the Linux home, no prompts for Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
export WINEARCH=win64
