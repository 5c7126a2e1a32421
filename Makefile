# The two everyday commands:
#   make run   - set up the machine, build, and run the main job on the bundled example
#   make test  - set up the machine, build, and pass every test (normal and sanitizer builds)
.PHONY: setup build build-asan build-fuzz run test test-normal test-asan test-fuzz bench format clean

JOBS ?= $(shell nproc)

setup:
	scripts/setup

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

build-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

build-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

run: build
	scripts/run-example

test-normal: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan

# A short run of every fuzz target (about a minute in all; scripts/fuzz runs them long).
test-fuzz: build-fuzz
	fuzz/run

test: test-normal test-asan test-fuzz

bench: build
	scripts/run-benchmarks

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
