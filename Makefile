# Top-level entry points. Each target installs what it needs first.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)

PREFIX     ?= /usr/local

.PHONY: all deps configure build test run bench fuzz clean install uninstall deb windows

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The Windows screen saver, cross-compiled with mingw-w64 into build-windows
# (rcssaver.scr and the drivers of its tests under Wine, which make test runs).
WINDOWS_BUILD ?= build-windows

$(WINDOWS_BUILD)/build.ninja: | deps
	@tools/install-deps.sh --windows
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

windows: $(WINDOWS_BUILD)/build.ninja
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows build comes first: configuring the Linux build finds Wine then and
# adds the tests that run the Windows program.
test: windows build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	tools/run.sh $(BUILD)

bench: build
	tools/bench.sh $(BUILD)

# The saver beside two GL hacks of XScreenSaver on one Xvfb (see tools/bench_peers.sh).
.PHONY: bench-peers
bench-peers: build
	@tools/install-deps.sh --bench-peers
	tools/bench_peers.sh --build $(BUILD)

# PREFIX (default /usr/local) and DESTDIR as usual; see tools/install.sh for the
# XScreenSaver folders.
install: build
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" tools/install.sh install $(BUILD)

uninstall:
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" tools/install.sh uninstall $(BUILD)

# The Debian package $(BUILD)/deb/rcssaver_<version>_<arch>.deb, of the program and
# data set as built (see tools/deb.sh).
deb: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target rcssaver data
	tools/deb.sh $(BUILD)

fuzz:
	@tools/install-deps.sh --fuzz
	tools/fuzz.sh

# The whole suite built with clang, AddressSanitizer and UBSan, in build-sanitize.
.PHONY: sanitize
sanitize:
	@tools/install-deps.sh --fuzz
	JOBS=$(JOBS) tools/sanitize.sh

# The long unattended run (hours; not part of make test): see tools/soak.sh for
# SOAK_GAMES, SOAK_FRAMES, SOAK_KILL_ROUNDS, SOAK_FUZZ_SECONDS and SOAK_SUITE.
.PHONY: soak
soak:
	@tools/install-deps.sh --fuzz
	JOBS=$(JOBS) tools/soak.sh

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) build-fuzz build-sanitize
