#!/usr/bin/env bash
# Runs make targets one after another as named stages, then prints each
# stage's wall time, the processor time its processes used (which tells how
# long it takes on a machine with fewer cores) and the totals. A failed stage
# ends the run: what ran is printed, then the exit status is 1.
#
#   scripts/timed-stages.sh NAME:TARGET...      e.g. deps:deps-test build:build
set -uo pipefail
make=${MAKE:-make}
names=(); seconds=(); cpu=(); results=()
started=$SECONDS
ticks=$(getconf CLK_TCK)

# Processor seconds of this shell's ended children, user and system: each
# stage's make waits for all it starts, so its whole tree is counted.
children_cpu() {
  awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%d\n", ($14 + $15) / t }' /proc/$$/stat
}

summary() {
  echo
  echo "Stage times (wall, then processor time of all cores):"
  local i all=0
  for i in "${!names[@]}"; do
    printf '  %-14s %4d:%02d  %5d:%02d  %s\n' "${names[i]}" $((seconds[i] / 60)) \
      $((seconds[i] % 60)) $((cpu[i] / 60)) $((cpu[i] % 60)) "${results[i]}"
    all=$((all + cpu[i]))
  done
  local total=$((SECONDS - started))
  printf '  %-14s %4d:%02d  %5d:%02d  on %d cores\n' total $((total / 60)) $((total % 60)) \
    $((all / 60)) $((all % 60)) "$(nproc)"
}

for stage in "$@"; do
  name=${stage%%:*}; target=${stage#*:}
  echo "== $name (make $target)"
  begun=$SECONDS; cpu_begun=$(children_cpu)
  $make --no-print-directory "$target"
  status=$?
  names+=("$name"); seconds+=($((SECONDS - begun))); cpu+=($(($(children_cpu) - cpu_begun)))
  if [ $status -ne 0 ]; then
    results+=("FAILED (exit $status)")
    summary
    echo "make test: stage '$name' failed; the stages after it did not run." >&2
    exit 1
  fi
  results+=(ok)
done
summary
