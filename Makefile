# Entry points: `make run` starts the game, `make test` builds and runs every test,
# `make bench` runs the benchmarks. Each installs missing packages first.
JOBS    ?= $(shell nproc)
GEN     := -G Ninja
REL     := build/release
TST     := build/test
FUZZ    := build/fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: run test bench fuzz deps build clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(REL) $(GEN) -DCMAKE_BUILD_TYPE=Release -DZEL_TESTS=OFF >/dev/null
	@cmake --build $(REL) -j $(JOBS)

run: build
	@scripts/run-game $(REL)

test: deps
	@cmake -S . -B $(TST) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_TESTS=ON >/dev/null
	@cmake --build $(TST) -j $(JOBS)
	@cd $(TST) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(REL) $(GEN) -DCMAKE_BUILD_TYPE=Release -DZEL_BENCH=ON >/dev/null
	@cmake --build $(REL) -j $(JOBS)
	@scripts/run-benchmarks $(REL)

fuzz: deps
	@cmake -S . -B $(FUZZ) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZEL_FUZZ=ON -DZEL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers $(FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf build
