# Top-level entry points. `make run` and `make test` do all set-up on a
# fresh Debian 12 machine: install what is missing, configure, build.

BUILD      ?= build
ASAN_BUILD ?= build-asan
ASAN_ALL_BUILD ?= build-asan-all
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
# Most of the main build's tests wait on the clock (network games over
# loopback, timers, child processes) rather than the processor: at -j2 they
# kept two processors under a third busy, so ctest runs two per job there.
# The checking build's tests keep the processors busy and run one per job.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_ARGS ?=

# Compiler cache entries are keyed by paths relative to the checkout, so a
# fresh clone (as CI makes) reuses what another checkout compiled.
export CCACHE_BASEDIR  := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps build build-asan run run-mirel test test-release test-asan test-asan-all build-tsan test-tsan fuzz bench bench-all clean sample-demos test-times

all: build

deps:
	@./scripts/install-deps.sh

# The project's own builds treat warnings as errors; a plain cmake build
# (a user's or packager's) does not.
WERROR ?= -DMARL_WERROR=ON

# The main build, optimised as players build it (the -O3 build type, whose
# optimiser raises warnings the others do not): the engines, the tools, every
# test and benchmark. The checking build: clang with the address and
# undefined-behaviour sanitizers and assertions, which also builds the
# fuzzers. A changed Makefile configures both again, so that a build folder
# made with other settings follows.
$(BUILD)/build.ninja: Makefile | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(WERROR) $(CMAKE_ARGS)

$(ASAN_BUILD)/build.ninja: Makefile | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARL_SANITIZE=ON $(WERROR) $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Each engine starts in a window on the sample IWAD that the build writes.
# Only the engine and its sample IWAD are built first (the tests are left
# to `make build` and `make test`). Switches in ARGS are added to these: an
# -iwad of ARGS takes the sample's place and -fullscreen wins over -window.
# RUN_ARGS, when set, replaces the defaults.
RUN_IWAD = $(if $(filter -iwad,$(ARGS)),,-iwad $(BUILD)/data/$(1))
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target marl-zarn sample_wad
	./$(BUILD)/marl-zarn $(if $(RUN_ARGS),$(RUN_ARGS),$(call RUN_IWAD,marl-sample.wad) -window) $(ARGS)

run-mirel: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target marl-mirel mirel_sample_wad
	./$(BUILD)/marl-mirel $(if $(RUN_ARGS),$(RUN_ARGS),$(call RUN_IWAD,marl-mirel-sample.wad) -window) $(ARGS)

# Each test run goes through marl-tmp-watch: the run gets a /tmp of its own
# (a mount namespace) with its TMPDIR inside, and fails when anything
# appeared in that /tmp meanwhile or stayed in the TMPDIR; what other
# programs make in the machine's /tmp never counts. TMP_CHECK=0 runs ctest
# alone.
TMP_CHECK ?= 1
TMP_WATCH = $(if $(filter 0,$(TMP_CHECK)),,./tests/marl-tmp-watch --)

test-release: build
	cd $(BUILD) && $(TMP_WATCH) ctest --output-on-failure -j $(TEST_JOBS)

# The checking build's tests, and each fuzzer for a short, fixed run.
test-asan: build-asan
	cd $(ASAN_BUILD) && $(TMP_WATCH) ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

# Every test program under the sanitizers, in a build folder of its own
# (not part of `make test`).
$(ASAN_ALL_BUILD)/build.ninja: Makefile | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_ALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARL_SANITIZE=ON -DMARL_SANITIZE_ALL_TESTS=ON $(WERROR) $(CMAKE_ARGS)

test-asan-all: deps $(ASAN_ALL_BUILD)/build.ninja
	cmake --build $(ASAN_ALL_BUILD) -j $(JOBS)
	cd $(ASAN_ALL_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test program under ThreadSanitizer, in a build folder of its own
# (not part of `make test`): the drawing threads and the audio thread
# against the main thread.
$(TSAN_BUILD)/build.ninja: Makefile | deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARL_SANITIZE_THREAD=ON $(WERROR) $(CMAKE_ARGS)

build-tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS)

# Races are looked for in the project's code: the system's libraries (the
# GL drivers, SDL, the sound servers) are not instrumented and their own
# locking looks racy from outside. Sizes that cannot be had give a null
# pointer, which tests of the refusals expect, as in the checking build.
# TSAN_OPTIONS in the environment comes after, and wins.
TSAN_RUN_OPTIONS ?= ignore_noninstrumented_modules=1 allocator_may_return_null=1 second_deadlock_stack=1

test-tsan: build-tsan
	cd $(TSAN_BUILD) && TSAN_OPTIONS="$(TSAN_RUN_OPTIONS) $$TSAN_OPTIONS" ctest --output-on-failure -j $(JOBS)

# Each phase of `make test` in a fresh clone with an empty compiler cache,
# timed (JOBS=2 and CPUS=0,1 give the two-core figures). The timing script
# adds its figures up with bc, which deps installs.
test-times: deps
	bash tests/bench/test_times.sh

# Long fuzzing: every target (or those in FUZZ_TARGETS) for FUZZ_TIME
# seconds, JOBS at once; what they find stays in build-asan/tests/fuzz/corpus.
FUZZ_TIME    ?= 600
FUZZ_TARGETS ?=
fuzz: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzzers
	sh tests/fuzz/run_long.sh $(ASAN_BUILD) $(FUZZ_TIME) $(JOBS) $(FUZZ_TARGETS)

# Both engines' start-up to the first tic, then their timing demos at 1x,
# 2x and 6x in one table (a few minutes); not part of `make test`.
# `make bench-all` runs every benchmark program in full.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target marl-timedemo marl-startup
	./$(BUILD)/tests/bench/marl-startup
	./$(BUILD)/tests/bench/marl-timedemo

bench-all: build
	./$(BUILD)/tests/bench/marl-bench
	./$(BUILD)/tests/bench/marl-mirel-bench

# Records both sample IWADs' title-loop demos again with the engines and
# rewrites tools/sample/sample_demo_data.cpp and
# tools/mirel_sample/mirel_demo_data.cpp (after changing the sample levels
# or a game rule the demos cross).
sample-demos: build
	cmake --build $(BUILD) --target sample-demos
	cmake --build $(BUILD) --target mirel-sample-demos

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(ASAN_ALL_BUILD) $(TSAN_BUILD)
