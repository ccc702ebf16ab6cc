#!/bin/sh
# Makes the README's screenshots with the headless machine: one run through every screen, each
# shot shown as a 4:3 screen shows the page (tools/shown-shot).
#   tools/screenshots.sh [BUILD]      (BUILD is build/ by default)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
cd "$build/pictures"
"$build/abc-corner" --headless --printer /dev/null --shots "$shots" --keys \
  '+500 <Shot> i q a q n o +9500 <Shot> q s <Space> <Space> <Space> <Space> <Esc>
   c <Space> <Space> <Space> <Space> <Esc> l q p n x +3000 <Shot>' >/dev/null
out=$top/docs/screenshots
mkdir -p "$out"
for pair in 0001:splash 0002:menu 0003:information 0005:abc-board 0007:number-board \
            0008:counting-rhyme 0013:shapes 0017:colours 0023:sing-along 0025:order-form 0027:farewell; do
  "$build/tools/shown-shot/shown-shot" "$shots/${pair%%:*}.png" "$out/${pair##*:}.png"
done
echo "screenshots written to $out"
