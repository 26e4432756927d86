#!/usr/bin/env bash
# Refreshes the README's screenshots: the three windows, the map after a playback, the maximised
# window with the route drawn, the printed pick sheet and a route round racks, at 100 % and 200 %
# screen scale, taken from the real program under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-screens
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quarvento_screens
out=docs/screenshots
rm -rf "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/tools/quarvento_screens "$out/100"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 3840x2160x24" \
    build/tools/quarvento_screens "$out/200"
# The pick sheet comes out as a PDF, as a user would print it into a file.
pdftoppm -png -r 96 -singlefile "$out/100/foglio.pdf" "$out/100/foglio"
pdftoppm -png -r 192 -singlefile "$out/200/foglio.pdf" "$out/200/foglio"
rm "$out/100/foglio.pdf" "$out/200/foglio.pdf"
