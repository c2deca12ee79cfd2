#!/usr/bin/env bash
# Runs a command on one build tree while holding that tree's lock, so that
# two builds of the same tree (two make runs at once, a script's build and a
# stage's) never write the same object or archive together, which leaves a
# truncated file behind: the second waits for the first. scripts/configure.sh
# takes the same lock.
#
#   scripts/build-tree.sh DIR COMMAND...     e.g. build cmake --build build -j 3
set -euo pipefail
dir=${1:?usage: build-tree.sh DIR COMMAND...}; shift
mkdir -p "$dir"
lock=$dir/.build-lock
# Only for the message: the wait itself is flock's.
if ! flock -n "$lock" true; then
  echo "build-tree: waiting for another build of $dir to end" >&2
fi
exec flock "$lock" "$@"
