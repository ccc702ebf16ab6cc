// The rules every test program keeps (its main is tests/support/test_main.cpp).
#pragma once

// Whether the tests run under continuous integration (CI set, other than 0 or false, as CI
// services and .ci/run set it): there a test that cannot run fails, naming what it misses,
// instead of being skipped.
bool UnderCi();

// The print server of every test process and of every run a test starts, unless the test
// gives it one of its own: a socket that is never there, so that nothing a test runs reaches
// the system's printers (libcups reads CUPS_SERVER when it first needs a server).
constexpr const char* NoPrintServer = "/nonexistent/abc-corner-tests/cups.sock";
