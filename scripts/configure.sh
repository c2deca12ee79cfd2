#!/usr/bin/env bash
# Configures one CMake tree, quietly: CMake's output goes to DIR/configure.log,
# which is printed when the configure fails; its warnings are printed always.
# ccache compiles when it is installed.
#
#   scripts/configure.sh DIR CMAKE_ARGS...     e.g. build --preset dev
set -euo pipefail
dir=${1:?usage: configure.sh DIR CMAKE_ARGS...}; shift
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
log=$dir/configure.log
# Under the tree's lock (scripts/build-tree.sh): never while it is built.
# Its waiting would go to the log, so it is said here.
flock -n "$dir/.build-lock" true || echo "configure.sh: waiting for another build of $dir to end" >&2
if ! (cd "$here" && "$here/scripts/build-tree.sh" "$dir" cmake "$@" -B "$dir" "${launcher[@]}") \
  > "$log" 2>&1; then
  cat "$log" >&2
  echo "configure.sh: configuring $dir failed (log: $log)" >&2
  exit 1
fi
# A warning: its first line and the indented lines after it.
awk '/^CMake .*Warning/ {w = 1; print; next} w && /^  / {print; next} {w = 0}' "$log" >&2
echo "Configured $dir (log: $log)"
