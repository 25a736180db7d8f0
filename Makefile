# Entry points: `make run` starts the game, `make test` builds and runs every test,
# `make bench` runs the benchmarks. Each installs missing packages first.
JOBS    ?= $(shell nproc)
GEN     := -G Ninja
REL     := build/release
TST     := build/test

.PHONY: run test bench deps build clean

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

clean:
	rm -rf build
