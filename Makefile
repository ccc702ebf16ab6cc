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
  hershey-fonts-data \
  console-setup-linux \
  fonts-noto-color-emoji \
  fonts-dejavu-core \
  libfreetype-dev \
  libpng-dev \
  libpixman-1-dev \
  libcups2-dev \
  librsvg2-bin

# To make the Debian package (make deb): its dependencies are read with dpkg-shlibdeps.
DEB_PACKAGES := \
  dpkg-dev

# To test (make test, make bench), besides the above:
TEST_PACKAGES := \
  googletest \
  libgtest-dev \
  libbenchmark-dev \
  cups \
  cups-client \
  xvfb \
  xdotool \
  libx11-dev \
  openbox \
  clang \
  libclang-rt-14-dev \
  desktop-file-utils \
  appstream \
  lintian \
  man-db

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_WORKERS ?= 2

.PHONY: all deps deps-deb deps-test configure configure-tests build build-tests run deb test test-sanitized \
        test-fuzz bench clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

deps-deb:
	@tools/install-deps.sh $(PACKAGES) $(DEB_PACKAGES)

deps-test:
	@tools/install-deps.sh $(PACKAGES) $(DEB_PACKAGES) $(TEST_PACKAGES)

# The tests are built too when their packages are there (see CMakeLists.txt).
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

configure-tests: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DABC_BUILD_TESTS=ON >/dev/null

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

test: build-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-fuzz

# The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitized: deps-test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DABC_SANITIZE=ON -DABC_BUILD_TESTS=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leak-suppressions.txt:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# A short run of each fuzz target from its seed corpus, under the sanitizers, as two workers
# side by side (FUZZ_WORKERS) the way a longer run would go.
test-fuzz: deps-test
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DABC_FUZZ=ON \
	  -DABC_BUILD_TESTS=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_WORKERS=$(FUZZ_WORKERS) ctest --output-on-failure -L fuzz -j $(JOBS)

bench: build-tests
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@status=0; for b in $(BUILD)/bench/*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || { echo "$$b: over its allowance"; status=1; }; fi; \
	done; exit $$status

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
