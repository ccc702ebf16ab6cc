// Whether the tests run under continuous integration (CI set, as CI services and .ci/run set
// it): there a test that cannot run fails, naming what it misses, instead of being skipped.
#pragma once

bool UnderCi();
