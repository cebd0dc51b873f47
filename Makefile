# The two everyday commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps release run test bench clean

all: release

deps:
	@bash scripts/deps.sh

release: deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j$(JOBS)

run: release
	./build/release/wickfen $(ARGS)

test: deps
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DWICKFEN_SANITIZE=ON >/dev/null
	@cmake --build build/test -j$(JOBS)
	cd build/test && ctest --output-on-failure -j$(JOBS)

bench: release
	./build/release/wickfen-bench $(ARGS)

clean:
	rm -rf build
