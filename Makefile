# The whole set-up of a fresh Debian 12 machine: `make run` or `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# Debian packages the project needs, one a line. To build and play (make build, make run):
PACKAGES := \
  g++ \
  cmake \
  make \
  pkg-config \
  zlib1g-dev \
  libsdl2-dev \
  libx11-dev \
  libwayland-dev \
  hershey-fonts-data \
  console-setup-linux \
  fonts-noto-color-emoji \
  fonts-dejavu-core \
  libfreetype-dev \
  libpng-dev \
  libjpeg-dev \
  libpixman-1-dev \
  libcups2-dev \
  librsvg2-bin \
  libdecor-0-plugin-1-cairo

# To make the Debian package (make deb): its dependencies are read with dpkg-shlibdeps.
DEB_PACKAGES := \
  dpkg-dev

# To build the page (make web).
WEB_PACKAGES := \
  emscripten \
  nodejs

# To test (make test, make bench), besides the above. The page tests drive chromium from Node
# with npm's packages: npm comes with some Node.js builds (NodeSource's), and is Debian's own
# package beside Debian's nodejs, so deps-test installs it only where Node.js came without it.
TEST_PACKAGES := \
  googletest \
  libgtest-dev \
  libbenchmark-dev \
  cups \
  cups-client \
  xvfb \
  xdotool \
  libxtst-dev \
  libxdamage-dev \
  libxfixes-dev \
  openbox \
  sway \
  grim \
  clang \
  libclang-rt-14-dev \
  desktop-file-utils \
  appstream \
  lintian \
  man-db \
  $(WEB_PACKAGES) \
  chromium
NPM_PACKAGE := npm

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_WORKERS ?= 2

WEB_BUILD ?= build-web
WEB_PORT ?= 8640
# Node's packages for the page tests and the page's benchmark, in the build folder; the page
# tests of every build load the one web build.
WEB_TEST_PACKAGES = $(abspath $(BUILD))/web-test-packages
WEB_TEST_SETTINGS = -DABC_WEB_BUILD=$(abspath $(WEB_BUILD)) -DABC_NODE_PACKAGES=$(WEB_TEST_PACKAGES)
# Debian's emcc finds its JavaScript modules only in Debian's own Node.js folder.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: all deps deps-deb deps-test deps-web configure configure-tests build build-tests run deb test \
        test-shuffled test-sanitized test-fuzz soak bench clean web web-serve

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

deps-deb:
	@tools/install-deps.sh $(PACKAGES) $(DEB_PACKAGES)

deps-test:
	@tools/install-deps.sh $(PACKAGES) $(DEB_PACKAGES) $(TEST_PACKAGES)
	@command -v npm >/dev/null 2>&1 || tools/install-deps.sh $(NPM_PACKAGE)

deps-web:
	@tools/install-deps.sh $(PACKAGES) $(WEB_PACKAGES)

# The tests are built too when their packages are there (see CMakeLists.txt).
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

configure-tests: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DABC_BUILD_TESTS=ON $(WEB_TEST_SETTINGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-tests: configure-tests
	@cmake --build $(BUILD) -j $(JOBS)

# The program plays from any folder: its pictures are in build/pictures.
run: build
	cd $(BUILD)/pictures && ../abc-corner

# The Debian package, abc-corner_VERSION_ARCH.deb, in the build folder.
deb: deps-deb build
	cd $(BUILD) && cpack -G DEB

# Where ctest lists the tests that failed in its last run, and run_shuffled.sh the programs.
CTEST_FAILED := Testing/Temporary/LastTestsFailed.log
SHUFFLED_FAILED := shuffled-failed.txt

# The quick suite (the soak tests apart), then its programs shuffled, then sanitizers and
# fuzzing; each part runs whatever the one before it found, and make test fails if any did.
# The page tests need the web build, made every time.
test: build-tests
	@$(MAKE) --no-print-directory web
	@rm -f $(BUILD)/$(CTEST_FAILED) $(BUILD)/$(SHUFFLED_FAILED) $(SANITIZE_BUILD)/$(CTEST_FAILED) \
	  $(FUZZ_BUILD)/$(CTEST_FAILED); \
	failed=$$(mktemp); \
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE soak) || \
	  tests/support/failed_tests.sh "the quick suite" $(BUILD)/$(CTEST_FAILED) >>$$failed; \
	$(MAKE) --no-print-directory test-shuffled || \
	  tests/support/failed_tests.sh "the shuffled programs" $(BUILD)/$(SHUFFLED_FAILED) >>$$failed; \
	$(MAKE) --no-print-directory test-sanitized || \
	  tests/support/failed_tests.sh "the sanitized suite" $(SANITIZE_BUILD)/$(CTEST_FAILED) >>$$failed; \
	$(MAKE) --no-print-directory test-fuzz || \
	  tests/support/failed_tests.sh "the fuzzing" $(FUZZ_BUILD)/$(CTEST_FAILED) >>$$failed; \
	status=0; \
	if [ -s $$failed ]; then echo "make test: some tests failed (their output is above):"; cat $$failed; status=1; fi; \
	rm -f $$failed; \
	exit $$status

# The test programs that run outside real time, each as one process with its tests in a shuffled
# order: a fresh seed each time (printed), or ABC_SHUFFLE_SEED=N to run an order again.
test-shuffled: build-tests
	@tests/support/run_shuffled.sh $(BUILD)

# The runs that repeat a property for confidence (each way out twenty times, a hundred
# thousand rebuilds, long random runs): the tests labelled soak.
soak: build-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L soak

# The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized: deps-test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DABC_SANITIZE=ON -DABC_BUILD_TESTS=ON \
	  $(WEB_TEST_SETTINGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
# Left out here: the tests that play in real time on desktops and in the browser (label
# real_time), the ways out of a real window among them, each brought to rest within the
# signal's 70 ms bound: they measure timing that a sanitized build's slower processes cannot
# keep (a fade cut short at the bound); the as-built run above has them.
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leak-suppressions.txt:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) -LE 'soak|real_time'

# A short run of each fuzz target from its seed corpus, under the sanitizers, as two workers
# side by side (FUZZ_WORKERS) the way a longer run would go.
test-fuzz: deps-test
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABC_FUZZ=ON \
	  -DABC_BUILD_TESTS=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_WORKERS=$(FUZZ_WORKERS) ctest --output-on-failure -L fuzz -j $(JOBS)

# The program as a static web site in $(WEB_BUILD)/site/ (exactly the files to serve, with their
# compressed copies), with the fonts and pictures of the host build.
web: deps-web build
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DABC_HOST_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site folder alone on this machine, for trying it: http://127.0.0.1:$(WEB_PORT)/
web-serve: web
	@node tools/web-serve.js $(WEB_BUILD)/site $(WEB_PORT)

bench: build-tests
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@status=0; for b in $(BUILD)/bench/*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || { echo "$$b: over its allowance"; status=1; }; fi; \
	done; \
	$(MAKE) --no-print-directory web && ABC_NODE_PACKAGES=$(WEB_TEST_PACKAGES) tests/web/run_page_tests.sh --install-only && \
	  { NODE_PATH=$(WEB_TEST_PACKAGES)/node_modules node bench/web_load_bench.js $(WEB_BUILD) || \
	    { echo "web_load_bench: over its allowance"; status=1; }; } || status=1; \
	exit $$status

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
