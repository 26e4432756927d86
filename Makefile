# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The build type of `make run`, `make test` and `make bench` alike: the benchmark measures the
# program users run (`make bench BUILD_TYPE=Release` measures another, and says so).
BUILD_TYPE ?= RelWithDebInfo

# No "Entering directory" lines from the build's own makes.
MAKEFLAGS += --no-print-directory

# Configuring prints only warnings and errors: Qt's CMake files report optional packages they
# looked for and did not find (such as XKB, which only the X11 platform plugin uses), which is
# no fault of the build.
CONFIGURE = cmake -S . --log-level=NOTICE -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

# What the set-up tells a user without root to run again once the packages are in.
export QUARVENTO_RERUN ?= make $(or $(MAKECMDGOALS),run)

.PHONY: run test bench deps configure build program format format-check clean deb deb-test

# The window needs a display: without one, say so before installing or building anything.
run:
	@scripts/check-display.sh
	@$(MAKE) program
	./$(BUILD)/quarvento

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j$(JOBS)

# The same build type and flags as `make run`, in a folder of its own; the summary says which.
bench: deps
	$(CONFIGURE) -B $(BUILD)-bench -DQUARVENTO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench -j$(JOBS) --target quarvento_bench
	./$(BUILD)-bench/bench/quarvento_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

deps:
	@scripts/install-deps.sh

configure: deps
	$(CONFIGURE) -B $(BUILD) $(CMAKE_FLAGS)

# Everything: the program, its tests, the fuzz replays and the screenshot tool.
build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The program alone, for `make run`.
program: configure
	cmake --build $(BUILD) -j$(JOBS) --target quarvento

# Formats the sources with the project's .clang-format; format-check fails on any difference.
format: deps
	@clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) && echo "Sources formatted as .clang-format says."

# The Debian package, quarvento_<version>_<arch>.deb in this folder, built by Debian's own tools
# from debian/; deb-test then checks what it installs and lintian's verdict on it.
deb:
	@scripts/install-deps.sh --with-deb
	@scripts/build-deb.sh $(JOBS)

deb-test: deb
	tests/tst_pacchetto.sh .

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan build-deb
