# The two everyday commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 20

.PHONY: all deps release run test bench fuzz package clean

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

# The libFuzzer targets of fuzz/, built with clang, each run FUZZ_SECONDS on its corpus.
fuzz: deps
	@CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DWICKFEN_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j$(JOBS) --target wickfen-fuzzers wickfen
	@bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# The Debian package (build/package/wickfen_<version>_<arch>.deb), from a Release build of the
# game, its sounds and icons only; installs with `apt install ./build/package/wickfen_*.deb`.
package: deps
	@cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DWICKFEN_PACKAGE=ON >/dev/null
	@cmake --build build/package -j$(JOBS) --target wickfen wickfen-audio wickfen-icons
	cd build/package && cpack
	@ls build/package/wickfen_*.deb

clean:
	rm -rf build
