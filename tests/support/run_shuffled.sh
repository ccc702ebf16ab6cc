#!/bin/sh
# Runs every test program of the build that runs outside real time as one process, its tests in
# a shuffled order, so that a test that leans on what another left behind fails:
#   run_shuffled.sh BUILD_FOLDER
# The seed is ABC_SHUFFLE_SEED, or a fresh one each time; it is printed, so that a failing order
# can be run again. The soak tests are left out, as in the quick suite. The programs that failed
# are listed in BUILD_FOLDER/shuffled-failed.txt too, a name a line.
set -u
build=$1
list=$build/shuffled-test-programs.txt
[ -f "$list" ] || { echo "run_shuffled.sh: no $list (configure the build with the tests)" >&2; exit 1; }
seed=${ABC_SHUFFLE_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 99999 + 1 ))}
echo "Test programs shuffled with seed $seed (ABC_SHUFFLE_SEED=$seed repeats the order)"
failed=""
failedList=$build/shuffled-failed.txt
rm -f "$failedList"
while read -r program; do
  [ -n "$program" ] || continue
  log=$(mktemp)
  if (cd "$(dirname "$program")" && "$program" --gtest_shuffle --gtest_random_seed="$seed" \
        --gtest_filter='-Soak*:*/Soak*' --gtest_brief=1) >"$log" 2>&1; then
    echo "  passed: $(basename "$program")"
  else
    cat "$log"
    echo "  FAILED: $(basename "$program") with seed $seed"
    failed="$failed $(basename "$program")"
    echo "$(basename "$program") (seed $seed)" >>"$failedList"
  fi
  rm -f "$log"
done <"$list"
if [ -n "$failed" ]; then
  echo "Shuffled with seed $seed, these failed:$failed"
  exit 1
fi
