#!/usr/bin/env bash
# The route search's speed on Linux and on Windows, side by side: the benchmark's search cases
# (bench/casi.h), timed by a small runner of their own (bench/tempi_ricerca.cpp), built with
# optimisation for Linux and, with MinGW-w64, for Windows, and run here, the Windows build under
# Wine. Same compiler version, same machine code: the two columns should be within a few per cent.
#
#   scripts/bench-windows.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
qt=$(scripts/build-qt-windows.sh "$jobs")
cmake -S . -B build-tempi -DCMAKE_BUILD_TYPE=Release --log-level=NOTICE >/dev/null
cmake --build build-tempi --parallel "$jobs" --target quarvento_tempi >/dev/null
cmake -S . -B build-windows-tempi -G Ninja --log-level=NOTICE \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows-tempi --parallel "$jobs" --target quarvento_tempi >/dev/null

prefix=$PWD/build-windows-tempi/wine
trap 'scripts/wine-prefix.sh --stop "$prefix"' EXIT
scripts/wine-prefix.sh "$prefix"
build-tempi/quarvento_tempi >build-tempi/linux.txt
QUARVENTO_WINE_TIMEOUT=600 scripts/wine-run.sh "$qt" "$prefix" \
    build-windows-tempi/quarvento_tempi.exe </dev/null | tr -d '\r' >build-tempi/windows.txt
printf '%-8s %-10s %14s %14s %8s\n' case path "Linux (µs)" "Wine (µs)" "Wine/Linux"
join -j1 <(awk '{print $1"/"$2, $3}' build-tempi/linux.txt | sort) \
    <(awk '{print $1"/"$2, $3}' build-tempi/windows.txt | sort) |
    awk '{split($1, k, "/"); printf "%-8s %-10s %14.1f %14.1f %7.1f%%\n", k[1], k[2], $2, $3, 100 * $3 / $2}'
