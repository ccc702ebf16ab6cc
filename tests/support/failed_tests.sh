#!/bin/sh
# Names what failed in one part of make test, for the summary make test prints at its end (a
# CI log is often read from its end):
#   failed_tests.sh PART LIST
# PART is the part's name; LIST is ctest's list of failed tests (NUMBER:NAME lines) or the
# shuffled run's list of failed programs (a name a line). A part that failed with no list
# failed before any test ran (a build, say).
part=$1
list=$2
if [ -s "$list" ]; then
  echo "  $part:"
  sed 's/^[0-9]*://; s/^/    /' "$list"
else
  echo "  $part: failed before a test ran (see above)"
fi
