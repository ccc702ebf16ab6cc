#!/bin/sh
# Runs a fuzz target for FUZZ_SECONDS (20 by default) from a seed corpus, as two workers side
# by side in one folder (FUZZ_WORKERS, 2 by default), as a longer run would.
#   run_fuzzer.sh TARGET SEED_FOLDER WORK_FOLDER
set -eu
target=$1 seeds=$2 work=$3
workers=${FUZZ_WORKERS:-2}
rm -rf "$work"
mkdir -p "$work/corpus"
cp -r "$seeds"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
exec "$target" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -jobs="$workers" -workers="$workers" corpus
