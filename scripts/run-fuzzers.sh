#!/usr/bin/env bash
# Runs every fuzz target on its own corpus folder, each for at most FUZZ_RUNS
# inputs and a bounded time. The seed is fixed (FUZZ_SEED, 1 unless set), so
# the mutations are those of the last run: a target whose paths do not depend
# on time repeats it exactly (ones with rate limits or temporary files drift a
# little). FUZZ_SEED=0 draws a new seed each run, for hunting.
set -euo pipefail
dir=$1; seconds=${2:-10}
runs=${FUZZ_RUNS:-100000}; seed=${FUZZ_SEED:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  seeds="$root/tests/fuzz/corpus/$name"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  start=$SECONDS
  # A finding is kept beside the targets, never in the folder make ran from.
  found="$dir/findings/$name/"; mkdir -p "$found"
  "$f" -seed="$seed" -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$found" -print_final_stats=1 "${args[@]}" 2>"$corpus.log" ||
    { tail -n 60 "$corpus.log"; echo "fuzz: the input is in $found" >&2; exit 1; }
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$corpus.log")
  echo "fuzz: $name, ${done_runs:-?} inputs in $((SECONDS - start)) s (seed $seed)"
  rm -rf "$corpus" "$corpus.log"
done
