#!/bin/sh
# format.sh --check|--fix SOURCE: clang-format 16 over the C++ sources of
# SOURCE (src/, tests/, fuzz/, bench/), as SOURCE/.clang-format lays them
# out. --check fails when a file differs and shows where; --fix rewrites
# the files that differ. Without clang-format 16 it ends with 77, which
# ctest counts as skipped: scripts/setup test installs clang-format-16.
mode=$1
source=$2
tool=
for name in clang-format-16 clang-format; do
    if command -v "$name" >/dev/null 2>&1 && "$name" --version | grep -q ' version 16\.'; then
        tool=$name
        break
    fi
done
if [ -z "$tool" ]; then
    echo "skipped: clang-format 16 is missing (scripts/setup test installs clang-format-16)"
    exit 77
fi
cd "$source" || exit 1
case $mode in
--check) find src tests fuzz bench -type f \( -name '*.cpp' -o -name '*.h' \) -exec "$tool" --dry-run -Werror {} + ;;
--fix) find src tests fuzz bench -type f \( -name '*.cpp' -o -name '*.h' \) -exec "$tool" -i {} + ;;
*) echo "usage: format.sh --check|--fix SOURCE" >&2; exit 2 ;;
esac
