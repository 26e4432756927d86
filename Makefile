# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test bench deps configure build clean

run: build
	./$(BUILD)/quarvento

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j$(JOBS)

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUARVENTO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench -j$(JOBS) --target quarvento_bench
	./$(BUILD)-bench/bench/quarvento_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
