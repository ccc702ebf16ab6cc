#!/bin/sh
# The page tests: node and puppeteer-core (from package-lock.json) driving Debian's chromium.
# run_page_tests.sh WEB_BUILD PROGRAM PICTURES, or --install-only for the packages alone.
# Node's packages go into ABC_NODE_PACKAGES (the build folder's web-test-packages under ctest),
# never into the source tree. Exit status 77: it cannot run here (see tests/support/run_test.sh).
set -e
here=$(cd "$(dirname "$0")" && pwd)
chromium=${CHROMIUM:-/usr/bin/chromium}
packages=${ABC_NODE_PACKAGES:-${XDG_CACHE_HOME:-$HOME/.cache}/abc-corner/web-test-packages}
if ! command -v emcc >/dev/null 2>&1; then echo "cannot run: emscripten (emcc) is not installed"; exit 77; fi
if [ ! -x "$chromium" ]; then echo "cannot run: chromium is not installed at $chromium"; exit 77; fi
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "cannot run: node and npm are not installed"; exit 77
fi
if [ "$1" != --install-only ] && [ ! -f "$1/site/abc-corner.wasm" ]; then echo "no web build in $1: run make web first" >&2; exit 1; fi
# The driver's packages, exactly as locked, installed once (and again when the lock changes).
if ! cmp -s "$here/package-lock.json" "$packages/package-lock.json" ||
   ! cmp -s "$here/package-lock.json" "$packages/node_modules/.installed-from-lock.json"; then
  mkdir -p "$packages"
  cp "$here/package.json" "$here/package-lock.json" "$packages/"
  (cd "$packages" && npm ci --no-audit --no-fund --loglevel=error) >&2
  cp "$here/package-lock.json" "$packages/node_modules/.installed-from-lock.json"
fi
[ "$1" = --install-only ] && exit 0
status=0
# ABC_PAGE_TEST names the test files of this folder to run (page_test.js audio_test.js app_test.js by
# default; cards_test.js).
for tests in ${ABC_PAGE_TEST:-page_test.js audio_test.js app_test.js}; do
  env CHROMIUM="$chromium" NODE_PATH="$packages/node_modules" node --test-reporter=spec "$here/$tests" "$@" || status=1
done
exit $status
