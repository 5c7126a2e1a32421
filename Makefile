# The two everyday commands:
#   make run   - set up the machine, build, and run the main job on the bundled example
#   make test  - set up the machine, build, and pass every test (normal and sanitizer builds)
.PHONY: setup build build-asan run test test-normal test-asan bench format clean

JOBS ?= $(shell nproc)

setup:
	scripts/setup

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

build-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build
	scripts/run-example

test-normal: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan

test: test-normal test-asan

bench: build
	scripts/run-benchmarks

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan
