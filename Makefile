# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan

.PHONY: run test deps build build-test clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRINA_BENCHMARKS=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVITRINA_SANITIZE=ON -DVITRINA_BENCHMARKS=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build
	@scripts/demo $(RELEASE_DIR)

# intercept_tls_get_addr=0: see the tests' environment in CMakeLists.txt.
test: build-test
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(TEST_DIR) -j $(JOBS) --output-on-failure --timeout 300

clean:
	rm -rf build
