#!/usr/bin/env bash
# clang-tidy (the root .clang-tidy: special members, function size, bugprone) over the C++
# sources a change touches, with the Linux build's compile commands.
#   scripts/tidy.sh [BASE]   the .cpp files changed against BASE (default: the previous
#                            commit), uncommitted changes included
#   scripts/tidy.sh --all    every source the build compiles
# BUILD_DIR (default: build) must hold compile_commands.json, which CMake writes. Sources
# only the Windows build compiles are not checked. Where there is no BASE to compare with
# (a shallow clone of one commit, the first commit), nothing is checked, and it says so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "tidy: no $db; configure the build first" >&2; exit 1; }

# Every source the build compiles, as a path relative to here (generated ones left out).
compiled() {
    python3 - "$db" "$PWD" <<'PY'
import json, os, sys
root = sys.argv[2] + os.sep
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root) and not f.startswith(os.path.join(root, os.environ.get("BUILD", "build")) + os.sep):
        print(f[len(root):])
PY
}

if [ "${1:-}" = "--all" ]; then
    mapfile -t files < <(BUILD="$build" compiled | sort -u)
else
    base=${1:-HEAD~1}
    if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
        echo "tidy: no $base to compare with (a shallow clone or the first commit); nothing checked"
        exit 0
    fi
    mapfile -t files < <(comm -12 <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' | sort -u) \
                                  <(BUILD="$build" compiled | sort -u))
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no C++ source to check"
    exit 0
fi
echo "tidy: ${#files[@]} source(s)"
# The build's GCC-only warning options mean nothing to clang: not a finding.
printf '%s\n' "${files[@]}" |
    xargs -P "${TIDY_JOBS:-1}" -n 4 clang-tidy -p "$build" --quiet \
        --extra-arg=-Wno-unknown-warning-option
