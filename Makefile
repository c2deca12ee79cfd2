# The two commands: `make run` builds and opens the sample book, `make test` runs every test.
# `make help` lists every target with its usual time and what it installs.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
# The Windows programs: 32-bit (tested under Wine) and 64-bit.
BUILD_WIN32 ?= build-win32
BUILD_WIN64 ?= build-win64
# The viewer that books carry: its own tree, and the copy beside the tool.
BUILD_BOOK ?= build-book
BOOK_VIEWER = $(abspath $(BUILD))/ebook-viewer-book
FUZZ_SECONDS ?= 10
FUZZ_RUNS    ?= 100000
FUZZ_SEED    ?= 1
JOBS       ?= $(shell nproc)
# Warnings are errors in every build, so `make run` and `make test` share $(BUILD).
WERROR     ?= ON
export CCACHE_BASEDIR ?= $(CURDIR)

# Debian packages by group (scripts/install-deps.sh names them): `make deps`,
# `make run` and `make test` install what they need; every other target only
# says what is missing.
DEPS        = scripts/install-deps.sh
RUN_GROUPS  = build show
TEST_GROUPS = build show test book-viewer fuzz windows wine
CONFIGURE   = scripts/configure.sh
# Every build of a tree holds the tree's lock: two at once (two make runs,
# or a stage's and a script's) would write the same archive together.
LOCKED      = scripts/build-tree.sh

# One target at a time even under `make -j`: each target's build already runs
# in parallel, and targets share build trees and the package installs.
.NOTPARALLEL:

.PHONY: all help deps deps-run deps-test build tool sample run book-viewers check \
  test test-unit test-ctest test-asan test-fuzz test-windows windows windows-32 \
  test-clean-machine format-check bench clean

all: build

help:
	@echo "The two commands (on a fresh Debian 12 machine, as root or with sudo):"
	@echo "  make run      build the tool and the development viewer, pack the sample book"
	@echo "                and open it (a screenshot without a display)"
	@echo "                first time: the packages, then ~4 CPU-min of compiling (~3 min on 2 idle"
	@echo "                cores); seconds later. Installs: build, show"
	@echo "  make test     every test, each stage timed at its end"
	@echo "                ~60 min on 2 cores the first time (~27 of them the two static wx),"
	@echo "                ~15 min later; installs: build show test book-viewer fuzz windows wine"
	@echo "Other targets (they install nothing; they name what is missing):"
	@echo "  make deps          install every group below (prints what it installs)"
	@echo "  make build         $(BUILD)/: tool, development viewer, unit and GUI tests, benchmarks (~10 min)"
	@echo "  make sample        pack the sample book onto the development viewer (after the viewer, seconds)"
	@echo "  make check         the fast inner loop: unit tests and format check"
	@echo "                     (~4 CPU-min of compiling the first time; ~30 s to run)"
	@echo "  make test-unit     the unit tests of $(BUILD)/ (as make check, without the format check)"
	@echo "  make test-ctest    CTest on $(BUILD)/ under a private Xvfb: unit, GUI, end-to-end (~5 min)"
	@echo "  make book-viewers  the viewer books carry, wx linked statically: $(BOOK_VIEWER)"
	@echo "                     (~12 min on 2 cores for the static wx the first time, cached in ~/.cache/orvela-ebook)"
	@echo "  make test-asan     unit tests with AddressSanitizer and UBSan in $(BUILD_ASAN)/ (~6 min)"
	@echo "  make test-fuzz     every fuzz target, FUZZ_RUNS inputs (at most FUZZ_SECONDS s) each, seed FUZZ_SEED, $(BUILD_FUZZ)/ (~5 min)"
	@echo "  make windows       ebook-viewer.exe (32-bit), ebook-tool.exe and the unit tests, 32- and 64-bit"
	@echo "  make windows-32    the 32-bit ones only, $(BUILD_WIN32)/ (the first time ~15 min more on 2 cores: wxMSW)"
	@echo "  make test-windows  the 32-bit build's tests under Wine and Xvfb, windows too (~3 min)"
	@echo "  make format-check  clang-format --dry-run over the C++ files (seconds)"
	@echo "  make bench         the benchmarks (~2 min after the build)"
	@echo "  make test-clean-machine  the sample book, on the viewer books carry, on a minimal Debian root"
	@echo "                     (downloads a few hundred MB; needs root and the clean-machine group)"
	@echo "  make clean         remove every build tree"
	@echo "Package groups: scripts/install-deps.sh (run it without arguments for the list)."

deps:
	@$(DEPS) all
deps-run:
	@$(DEPS) $(RUN_GROUPS)
deps-test:
	@$(DEPS) $(TEST_GROUPS)

# Configured again when the options here change; CMake itself notices changed CMakeLists.
$(BUILD)/build.ninja: Makefile CMakePresets.json
	@$(DEPS) --check build
	@$(CONFIGURE) $(BUILD) --preset dev -DEBOOK_WERROR=$(WERROR) -DEBOOK_BOOK_VIEWER=$(BOOK_VIEWER)
	@touch $@

build: $(BUILD)/build.ninja
	@$(LOCKED) $(BUILD) cmake --build $(BUILD) -j $(JOBS)

# The tool and the development viewer (Debian's shared wxWidgets): no static
# build to wait for.
tool: $(BUILD)/build.ninja
	@$(LOCKED) $(BUILD) cmake --build $(BUILD) -j $(JOBS) --target ebook-tool ebook-viewer

sample: tool
	@$(BUILD)/ebook-tool pack examples/sample-book $(BUILD)/sample-book --viewer $(BUILD)/ebook-viewer
	@echo "Packed $(BUILD)/sample-book"

run: deps-run
	@$(MAKE) --no-print-directory sample
	@scripts/run-sample.sh $(BUILD)/sample-book

# The viewers books carry (`ebook-tool pack` takes them beside the tool).
book-viewers:
	@$(DEPS) --check build book-viewer
	@JOBS=$(JOBS) scripts/book-viewer.sh $(BUILD_BOOK) $(BOOK_VIEWER)

check: $(BUILD)/build.ninja
	@$(DEPS) --check build test
	@$(LOCKED) $(BUILD) cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	@$(BUILD)/tests/unit_tests --gtest_brief=1
	@$(MAKE) --no-print-directory format-check

test-unit: $(BUILD)/build.ninja
	@$(LOCKED) $(BUILD) cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	@$(BUILD)/tests/unit_tests --gtest_brief=1

# The carried viewer's own tests, and the built books of the end-to-end tests, need it.
test-ctest: $(BUILD)/build.ninja
	@$(DEPS) --check show test
	@[ -x $(BOOK_VIEWER) ] || { echo "No $(BOOK_VIEWER): \`make book-viewers\` builds it." >&2; exit 1; }
	@$(LOCKED) $(BUILD) cmake --build $(BUILD) -j $(JOBS)
	@scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j 1

# Each stage in turn; their wall times are printed at the end, also when one fails.
test:
	@MAKE="$(MAKE)" scripts/timed-stages.sh deps:deps-test build:build "book viewers:book-viewers" \
	  asan:test-asan fuzz:test-fuzz windows:test-windows ctest:test-ctest format:format-check

# ebook-tool.exe and the core's unit tests for Windows: 32-bit, then 64-bit.
windows: windows-32
	@JOBS=$(JOBS) scripts/windows-build.sh $(BUILD_WIN64) x86_64 $(WERROR)

# The 32-bit build makes the Windows viewer too, on the static wxMSW (built once, cached).
# Its tests compare books with the Linux tool, so that is built first.
windows-32: tool
	@$(DEPS) --check windows
	@wx=$$(JOBS=$(JOBS) scripts/static-wx.sh msw) && EBOOK_WX_CONFIG=$$wx JOBS=$(JOBS) \
	  scripts/windows-build.sh $(BUILD_WIN32) i686 $(WERROR) $(abspath $(BUILD))/ebook-tool

# The 32-bit build's tests under Wine; they compare books with the Linux tool.
test-windows: windows-32
	@$(DEPS) --check wine show
	@scripts/windows-test.sh $(BUILD_WIN32)

test-asan:
	@$(DEPS) --check build
	@$(CONFIGURE) $(BUILD_ASAN) --preset asan -DEBOOK_WERROR=$(WERROR)
	@$(LOCKED) $(BUILD_ASAN) cmake --build $(BUILD_ASAN) -j $(JOBS) --target unit_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(BUILD_ASAN)/tests/unit_tests --gtest_brief=1

test-fuzz:
	@$(DEPS) --check build fuzz
	@zlib=$$(scripts/zlib-source.sh $(BUILD_FUZZ)/zlib-source) && \
	$(CONFIGURE) $(BUILD_FUZZ) --preset fuzz -DEBOOK_ZLIB_SOURCE=$$zlib -DEBOOK_WERROR=$(WERROR)
	@$(LOCKED) $(BUILD_FUZZ) cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_SEED=$(FUZZ_SEED) scripts/run-fuzzers.sh $(BUILD_FUZZ)/tests/fuzz $(FUZZ_SECONDS)

# Every C++ file must already be as clang-format (the checked-in .clang-format) writes it.
format-check:
	@$(DEPS) --check test
	@find src tools tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

bench: build
	@$(DEPS) --check show
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; scripts/with-display.sh $$b; done
	@bench/startup_memory.sh $(BUILD)
	@bench/engine_floor.sh $(BUILD)
	@bench/large_entry_memory.sh $(BUILD)
	@if $(DEPS) --check peers; then bench/tool_vs_peers.sh $(BUILD); fi

# A book on a minimal Debian root with only WebKitGTK 4.1, Xvfb and a font
# (downloads a few hundred MB the first time; needs root).
test-clean-machine: tool
	@$(DEPS) --check clean-machine
	@[ -x $(BOOK_VIEWER) ] || { echo "No $(BOOK_VIEWER): \`make book-viewers\` builds it." >&2; exit 1; }
	@$(BUILD)/ebook-tool pack examples/sample-book $(BUILD)/sample-book-carried --viewer $(BOOK_VIEWER)
	@scripts/clean-machine-test.sh $(BUILD)/sample-book-carried

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_BOOK) $(BUILD_WIN32) $(BUILD_WIN64)
