#!/bin/sh
# Runs a test that is not a googletest program: run_test.sh COMMAND [ARGUMENTS...]
# The command exits 77 when it cannot run here (saying why on its output); outside CI that is
# a skip (ctest's SKIP_RETURN_CODE), under CI (CI set, not 0 or false) a failure.
"$@"
status=$?
if [ "$status" = 77 ]; then
  case "${CI:-}" in
    "" | 0 | false) ;;
    *) echo "cannot run under CI, where nothing is skipped (see above for what is missing)" >&2; exit 1 ;;
  esac
fi
exit "$status"
