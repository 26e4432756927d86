#!/usr/bin/env bash
# Builds the libFuzzer binaries (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs one target for a given time, starting from its committed seed corpus.
#
#   scripts/fuzz.sh <target> [seconds] [extra libFuzzer options...]
#   scripts/fuzz.sh fuzz_profilo 600 -jobs=4
#
# Targets: fuzz_conversione, fuzz_profilo, fuzz_caricamento, fuzz_csv. The inputs the run finds worth
# keeping go to build-fuzz/corpus/<target>/ (the committed corpus is not touched), crashes to
# build-fuzz/findings/<target>/; a crash worth keeping is copied into fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?"usage: scripts/fuzz.sh <fuzz_conversione|fuzz_profilo|fuzz_caricamento|fuzz_csv> [seconds] [options]"}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))

case "$target" in
    fuzz_conversione|fuzz_profilo|fuzz_caricamento|fuzz_csv) ;;
    *) echo "Unknown target: $target" >&2; exit 2 ;;
esac

scripts/install-deps.sh --with-fuzz

build=build-fuzz
sanitizers="address,undefined"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARVENTO_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,$sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$sanitizers" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$target"

corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
dict="fuzz/$target.dict"
[ -f "$dict" ] && set -- -dict="$dict" "$@"
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@" \
    "$corpus" "fuzz/corpus/$target" "fuzz/regressions/$target"
