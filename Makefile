# The whole set-up of a fresh Debian 12 machine: `make run` or `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# Debian packages the project needs to build, run and test.
PACKAGES := g++ cmake make pkg-config zlib1g-dev googletest libgtest-dev libbenchmark-dev \
            libsdl2-dev hershey-fonts-data console-setup-linux \
            fonts-noto-color-emoji libfreetype-dev libpng-dev libcups2-dev cups \
            xvfb xdotool libx11-dev openbox

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/pictures && ../abc-corner

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
