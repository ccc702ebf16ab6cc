#!/bin/sh
# Runs a test that is not a googletest program: run_test.sh COMMAND [ARGUMENTS...]
# The command exits 77 when it cannot run here (saying why on its output); outside CI that is
# a skip (ctest's SKIP_RETURN_CODE), under CI (CI set, not 0 or false) a failure.
# What it runs prints into a file of its own and finds no print server (as in
# tests/support/suite_rules.h), unless it gives a run one of its own.
printer_folder=$(mktemp -d "${TMPDIR:-/tmp}/abc-corner-test-printer-XXXXXX")
trap 'rm -rf "$printer_folder"' EXIT
CUPS_SERVER=/nonexistent/abc-corner-tests/cups.sock
ABC_CORNER_PRINTER=$printer_folder/printed
export CUPS_SERVER ABC_CORNER_PRINTER
"$@"
status=$?
if [ "$status" = 77 ]; then
  case "${CI:-}" in
    "" | 0 | false) ;;
    *) echo "cannot run under CI, where nothing is skipped (see above for what is missing)" >&2; exit 1 ;;
  esac
fi
exit "$status"
