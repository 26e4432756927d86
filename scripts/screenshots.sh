#!/usr/bin/env bash
# Refreshes the README's screenshots: the three windows and the map after a playback, at 100 %
# and 200 % screen scale, taken from the real program under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-screens
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quarvento_screens
out=docs/screenshots
rm -rf "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    build/tools/quarvento_screens "$out/100"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 3200x2000x24" \
    build/tools/quarvento_screens "$out/200"
