#!/usr/bin/env bash
# Runs make targets one after another as named stages, then prints each
# stage's wall time and the total. A failed stage ends the run: what ran is
# printed, then the exit status is 1.
#
#   scripts/timed-stages.sh NAME:TARGET...      e.g. deps:deps-test build:build
set -uo pipefail
make=${MAKE:-make}
names=(); seconds=(); results=()
started=$SECONDS

summary() {
  echo
  echo "Stage times:"
  local i
  for i in "${!names[@]}"; do
    printf '  %-14s %4d:%02d  %s\n' "${names[i]}" $((seconds[i] / 60)) $((seconds[i] % 60)) "${results[i]}"
  done
  local total=$((SECONDS - started))
  printf '  %-14s %4d:%02d\n' total $((total / 60)) $((total % 60))
}

for stage in "$@"; do
  name=${stage%%:*}; target=${stage#*:}
  echo "== $name (make $target)"
  begun=$SECONDS
  $make --no-print-directory "$target"
  status=$?
  names+=("$name"); seconds+=($((SECONDS - begun)))
  if [ $status -ne 0 ]; then
    results+=("FAILED (exit $status)")
    summary
    echo "make test: stage '$name' failed; the stages after it did not run." >&2
    exit 1
  fi
  results+=(ok)
done
summary
