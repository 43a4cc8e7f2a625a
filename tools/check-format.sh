#!/usr/bin/env bash
# Fails when a C or C++ file of the repository differs from what .clang-format makes of it, and
# names each such file. Mend with: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
differ=()
while IFS= read -r file; do
    clang-format --style=file "$file" | cmp -s - "$file" || differ+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.c')
if [ ${#differ[@]} -gt 0 ]; then
    printf '%s\n' "${differ[@]}"
    echo "formatting: ${#differ[@]} file(s) differ from .clang-format"
    exit 1
fi
echo "formatting: every file matches .clang-format"
