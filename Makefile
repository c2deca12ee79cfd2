# The two commands: `make run` builds and opens the sample book, `make test` runs every test.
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
JOBS       ?= $(shell nproc)
# Warnings are errors in the builds `make test` makes.
WERROR     ?= OFF

.PHONY: all deps build run test test-unit test-asan test-fuzz test-windows windows windows-32 test-clean-machine format-check bench sample clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEBOOK_WERROR=$(WERROR) \
	  -DEBOOK_BOOK_VIEWER=$(BOOK_VIEWER) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@JOBS=$(JOBS) scripts/book-viewer.sh $(BUILD_BOOK) $(BOOK_VIEWER)

sample: build
	@$(BUILD)/ebook-tool pack examples/sample-book $(BUILD)/sample-book
	@echo "Packed $(BUILD)/sample-book"

run: sample
	@scripts/run-sample.sh $(BUILD)/sample-book

test: WERROR = ON
test: build test-asan test-fuzz test-windows
	@scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j 1
	@$(MAKE) --no-print-directory format-check

# ebook-tool.exe and the core's unit tests for Windows: 32-bit, then 64-bit.
windows: windows-32
	@JOBS=$(JOBS) scripts/windows-build.sh $(BUILD_WIN64) x86_64 $(WERROR)

# The 32-bit build makes the Windows viewer too, on the static wxMSW (built once, cached).
windows-32: deps
	@wx=$$(scripts/static-wx.sh msw) && EBOOK_WX_CONFIG=$$wx JOBS=$(JOBS) \
	  scripts/windows-build.sh $(BUILD_WIN32) i686 $(WERROR) $(abspath $(BUILD))/ebook-tool

# The 32-bit build's tests under Wine (after `build`: they compare books with the Linux tool).
test-windows: windows-32
	@scripts/windows-test.sh $(BUILD_WIN32)

test-asan: deps
	@cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEBOOK_GUI=OFF -DEBOOK_BENCH=OFF \
	  -DEBOOK_SANITIZE=address,undefined -DEBOOK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS) --target unit_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(BUILD_ASAN)/tests/unit_tests --gtest_brief=1

test-fuzz: deps
	@zlib=$$(scripts/zlib-source.sh $(BUILD_FUZZ)/zlib-source) && \
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEBOOK_GUI=OFF \
	  -DEBOOK_ZLIB_SOURCE=$$zlib -DEBOOK_TESTS=OFF -DEBOOK_BENCH=OFF -DEBOOK_FUZZ=ON -DEBOOK_SANITIZE=address,undefined \
	  -DEBOOK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@scripts/run-fuzzers.sh $(BUILD_FUZZ)/tests/fuzz $(FUZZ_SECONDS)

# Every C++ file must already be as clang-format (the checked-in .clang-format) writes it.
format-check:
	@find src tools tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; scripts/with-display.sh $$b; done
	@bench/startup_memory.sh $(BUILD)

# A book on a minimal Debian root with only WebKitGTK 4.1, Xvfb and a font
# (downloads a few hundred MB the first time; needs root).
test-clean-machine: sample
	@scripts/clean-machine-test.sh $(BUILD)/sample-book

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_BOOK) $(BUILD_WIN32) $(BUILD_WIN64)
