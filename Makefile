# The two set-up commands: `make run` and `make test`. Every target installs what is missing first.
JOBS ?= $(shell nproc)
BUILD := build
SAN_BUILD := build-san
TSAN_BUILD := build-tsan
FUZZ_BUILD := build-fuzz
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
CTEST_FLAGS := --output-on-failure -j $(JOBS) --timeout 300
export LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

.PHONY: deps build run test test-san test-tsan bench fuzz fuzz-run clean

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/orvaline $(ARGS)

test: build
	cd $(BUILD) && ctest $(CTEST_FLAGS)

# Build-time tools come from the plain build, so they run without sanitizers.
test-san: build
	cmake -S . -B $(SAN_BUILD) $(CMAKE_FLAGS) -DORV_SANITIZE=ON -DORV_BENCH=OFF -DORV_HOST_TOOLS_DIR=$(CURDIR)/$(BUILD)/tools
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest $(CTEST_FLAGS)

test-tsan: build
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_FLAGS) -DORV_TSAN=ON -DORV_BENCH=OFF -DORV_HOST_TOOLS_DIR=$(CURDIR)/$(BUILD)/tools
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=suppressions=$(CURDIR)/scripts/tsan.supp ctest $(CTEST_FLAGS) -L 'unit|integration'

bench: build
	scripts/bench.sh $(BUILD)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DORV_FUZZ=ON -DORV_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all

# Every fuzz target for SECONDS seconds, in parallel; non-zero on any crash.
SECONDS ?= 60
fuzz-run: fuzz
	scripts/fuzz-run.sh $(FUZZ_BUILD) $(SECONDS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
