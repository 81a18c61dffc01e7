# make demo  : install what is missing, build, play the demo game in a window
# make test  : install what is missing, build, run every test (also under ASan/UBSan)
# make docs  : render docs/ (the manual too) to HTML in build/docs/ with pandoc
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Each benchmark runs this many times, interleaved with the others; the goals use the medians.
BENCH_REPETITIONS ?= 9

.PHONY: setup build demo docs test test-fast test-sanitize bench fuzz clean

setup:
	@./scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory demo/art/.made demo/movie/.made

# The demo's pictures are drawn by a script of ours, again whenever the script changes.
demo/art/.made: tools/demo-art/make_art.py
	@python3 tools/demo-art/make_art.py demo/art
	@touch $@

# The opening movie is made from FFmpeg's test sources by a script of ours in the same way.
demo/movie/.made: tools/demo-movie/make_movie.sh
	@tools/demo-movie/make_movie.sh demo/movie
	@touch $@

demo: build
	./$(BUILD)/talemill demo

docs: setup
	@./scripts/make_docs.sh $(CURDIR)/$(BUILD)/docs

test-fast: build
	@./scripts/check_layers.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: setup
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALEMILL_SANITIZE=ON -DTALEMILL_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz: setup
	@./scripts/run_fuzzers.sh

test: test-fast test-sanitize fuzz

bench: build
	./$(BUILD)/talemill_bench --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_min_time=0.25 --benchmark_enable_random_interleaving=true \
	  --benchmark_display_aggregates_only=true --benchmark_format=json --benchmark_out=$(BUILD)/bench.json
	python3 bench/check_ratios.py $(BUILD)/bench.json

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
