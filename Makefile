# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
# Beside them, `make tsan` (the threaded parts' tests under ThreadSanitizer) and `make fuzz` (each
# fuzz target for FUZZ_SECONDS, built with clang, which it installs when missing).
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
TSAN_DIR := build/tsan
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 30

.PHONY: run test deps build build-test tsan fuzz clean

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

tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DVITRINA_TSAN=ON -DVITRINA_BENCHMARKS=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS)
	TSAN_OPTIONS=suppressions=$(CURDIR)/tests/tsan.supp:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_DIR) -j $(JOBS) --output-on-failure --timeout 600

fuzz: deps
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DVITRINA_FUZZ=ON -DVITRINA_BENCHMARKS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target vitrina_fuzz_targets
	fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
