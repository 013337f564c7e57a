#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS seconds each (default
# 20), seeded by its seeds program when it has one. Fails when a target finds
# a crash, a leak, a hang or runs out of memory.
#   fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
fuzz_dir=build/fuzz/fuzz
[ -d "$fuzz_dir" ] || { echo "no fuzz build: run 'cmake --preset fuzz && cmake --build --preset fuzz'"; exit 1; }

shopt -s nullglob
targets=("$fuzz_dir"/*_fuzzer)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi

for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzzer)
  corpus=build/fuzz/corpus/$name
  seeds=build/fuzz/seeds/$name
  mkdir -p "$corpus" "$seeds"
  if [ -x "$fuzz_dir/${name}_seeds" ]; then
    "$fuzz_dir/${name}_seeds" "$seeds"
  fi
  echo "== fuzzing $name for ${seconds}s"
  log=build/fuzz/$name.log
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; see $log"
    exit 1
  fi
  grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "$log" | tail -n 1 || tail -n 2 "$log"
done
