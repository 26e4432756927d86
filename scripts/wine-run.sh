#!/usr/bin/env bash
# Runs a Windows program of the Windows build under Wine, as ctest's emulator and for the
# installer's test:
#
#   scripts/wine-run.sh QT-FOLDER WINE-PREFIX PROGRAM [ARGUMENTS...]
#
# Qt's libraries come from QT-FOLDER (scripts/build-qt-windows.sh), the compiler's runtime from
# MinGW's folders. Wine passes no QT_* variable on to the program, so each one is given again as
# WINEQT_*, which Wine hands on without the prefix; Qt Test then logs to standard error, not to
# the debugger. A program still running after QUARVENTO_WINE_TIMEOUT seconds (600) is ended.
set -euo pipefail
qt=$1 prefix=$2
shift 2
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:${qt//\//\\}\\bin;Z:${runtime//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Z_]*=' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
exec timeout -k 10 "${QUARVENTO_WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
