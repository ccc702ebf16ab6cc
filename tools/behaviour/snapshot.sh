#!/bin/sh
# Runs the fixed harness scripts of scripts.txt and keeps each one's trace, shots, standard
# output and exit status, so two builds can be compared:
#   tools/behaviour/snapshot.sh PROGRAM PICTURES OUT
#   diff -r OUT-before OUT-after      # nothing printed: nothing a user sees or hears changed
# Give both runs the same PICTURES folder, so that new artwork does not show as a difference.
# The splash draws in random colours, so no script takes a shot while it shows.
set -eu
program=$(realpath "$1")
pictures=$(realpath "$2")
out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$pictures"/*.GRF "$work"/
grep -v '^#' "$here/scripts.txt" | grep -v '^[[:space:]]*$' | while read -r name keys; do
  mkdir -p "$out/$name/shots"
  status=0
  (cd "$work" && "$program" --headless --printer "$out/$name/printed.txt" --keys "$keys" \
     --shots "$out/$name/shots" --trace "$out/$name/trace.txt" \
     >"$out/$name/stdout.txt" 2>"$out/$name/stderr.txt" </dev/null) || status=$?
  echo "$status" >"$out/$name/status"
  [ -e "$out/$name/printed.txt" ] || echo "(nothing printed)" >"$out/$name/printed.txt"
done
echo "snapshot of $(grep -cv '^#\|^[[:space:]]*$' "$here/scripts.txt") scripts in $out"
