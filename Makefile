# Front end over the CMake presets. `make run` and `make test` install any
# missing build dependency first (as root; otherwise they say what to install).

BUILD_PACKAGES := cmake ninja-build g++
# ICU is the tests' reference for the Unicode tables, and unicode-data with
# python3 lets them check that the tables are what the generator writes.
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libicu-dev python3 unicode-data tmux man-db
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang-14 libclang-rt-14-dev
LINT_PACKAGES := $(TEST_PACKAGES) libbenchmark-dev clang-format-14 clang-tidy-14
# Everything debian/control's Build-Depends names (the test suite's packages)
# and the tools that build and check the package.
PACKAGE_PACKAGES := $(TEST_PACKAGES) build-essential debhelper dpkg-dev lintian file
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev valgrind

.PHONY: run test test-asan fuzz lint package autopkgtest build bench clean

FUZZ_SECONDS ?= 60
export FUZZ_SECONDS

run:
	@tools/ensure-packages $(BUILD_PACKAGES)
	cmake --preset release -DSELL_LADDER_BUILD_TESTS=OFF
	cmake --build --preset release
	./build/release/sell-ladder

build:
	@tools/ensure-packages $(BUILD_PACKAGES)
	cmake --preset release -DSELL_LADDER_BUILD_TESTS=OFF
	cmake --build --preset release

test:
	@tools/ensure-packages $(TEST_PACKAGES)
	cmake --preset debug
	cmake --build --preset debug
	ctest --preset debug

test-asan:
	@tools/ensure-packages $(TEST_PACKAGES)
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz:
	@tools/ensure-packages $(FUZZ_PACKAGES)
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run.sh build/fuzz

lint:
	@tools/ensure-packages $(LINT_PACKAGES)
	tools/lint

package:
	@tools/ensure-packages $(PACKAGE_PACKAGES)
	tools/build-package

# The installed package's own test; installs it on this machine (root only).
autopkgtest:
	@tools/ensure-packages autopkgtest
	@ls build/package/sell-ladder_*.deb >/dev/null || { echo "run make package first" >&2; exit 1; }
	autopkgtest build/package/*.deb ./ -- null

bench:
	@tools/ensure-packages $(BENCH_PACKAGES)
	cmake --preset release -DSELL_LADDER_BUILD_TESTS=OFF -DSELL_LADDER_BUILD_BENCH=ON
	cmake --build --preset release
	bench/run.sh build/release

clean:
	rm -rf build
