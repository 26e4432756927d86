#!/usr/bin/env bash
# The Windows build's tests, under Wine: the core's and the windows' tests through ctest (on
# Qt's offscreen platform), the file layer's test of Windows' calls across processes, then the
# installer in a fresh Wine prefix: a silent install, its files, Start-menu link and .mag
# association, the installed program started on a .mag under a virtual X display (its window
# must appear with the file loaded), a silent uninstall, and nothing of it left.
#
#   scripts/windows-test.sh [JOBS]
#
# Every Wine run has a time limit, and every wineserver started here is ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
build=build-windows
version=$(scripts/version.sh)
start=$(date +%s)

scripts/build-windows.sh "$jobs" "$build"
cmake --build "$build" --parallel "$jobs"
qt=$(scripts/build-qt-windows.sh)

tests_prefix=$PWD/$build/wine
install_prefix=$PWD/$build/wine-install
display_pid=
cleanup() {
    scripts/wine-prefix.sh --stop "$tests_prefix"
    scripts/wine-prefix.sh --stop "$install_prefix"
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
}
trap cleanup EXIT

# Qt for Windows takes the offscreen platform's fonts from one folder: Debian's own.
fonts=$PWD/$build/fonts
rm -rf "$fonts"
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$fonts/"
# Qt's Italian texts, where the tests' Qt looks for them.
mkdir -p "$qt/translations"
cp /usr/share/qt6/translations/qtbase_it.qm "$qt/translations/"

echo "The tests under Wine."
scripts/wine-prefix.sh "$tests_prefix"
# Left out on Windows, each for a reason of the test rather than of the program:
#   tst_documento, tst_rigacomando: Linux file names (with "*"), the program's output on a
#     console; tst_filerecenti: settings kept apart per test by Qt's test mode, which on Windows
#     leaves the registry shared; tst_percorsorisultati, tst_ricercalungaclick: read the PDF with
#     Debian's pdftotext;
#   tst_magazzinogrande: a colour of the Fusion style's palette that the Windows style draws
#     otherwise. The installer's test below starts the program on a file.
(
    cd "$build"
    unset DISPLAY WAYLAND_DISPLAY
    QT_QPA_FONTDIR="Z:${fonts//\//\\}" timeout -k 10 1800 ctest --output-on-failure \
        --no-tests=error -j"$jobs" --timeout 600 \
        -E '^(tst_documento|tst_rigacomando|tst_filerecenti|tst_percorsorisultati|tst_ricercalungaclick|tst_magazzinogrande)$' \
        </dev/null
)
scripts/wine-prefix.sh --stop "$tests_prefix"

echo "The installer, in a fresh Wine prefix."
export WINEPREFIX=$install_prefix WINEDEBUG=-all
wine() { timeout -k 10 "${limit:-120}" /usr/lib/wine/wine64 "$@" </dev/null; }
# A virtual X display of its own: the first free number from 90 on that starts.
for n in $(seq 90 300); do
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] || continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    sleep 1
    if kill -0 "$display_pid" 2>/dev/null; then
        display=:$n
        break
    fi
    display_pid=
done
[ -n "$display_pid" ] || { echo "windows-test: no virtual X display could start" >&2; exit 1; }
scripts/wine-prefix.sh "$install_prefix"
drive=$install_prefix/drive_c
folder="$drive/Program Files/Quarvento"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Quarvento.lnk"
fail() { echo "windows-test: $*" >&2; exit 1; }
registry() { wine reg query "$@" 2>/dev/null | tr -d '\r' || true; }

limit=300 wine "quarvento-$version-setup.exe" /S
for file in quarvento.exe Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll translations/qtbase_it.qm qt.conf uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer did not put $file in place"
done
[ -f "$link" ] || fail "no Start-menu link"
grep -q 'Quarvento.Magazzino' <<<"$(registry 'HKLM\Software\Classes\.mag')" ||
    fail ".mag is not Quarvento's"
grep -qF '"C:\Program Files\Quarvento\quarvento.exe" "%1"' \
    <<<"$(registry 'HKLM\Software\Classes\Quarvento.Magazzino\shell\open\command')" ||
    fail "no command opens .mag files"
echo "Installed: the files, the Start-menu link and the .mag association are there."

# The installed program on a warehouse file: its window appears with the file's name.
# (Wine's desktop process, started by the installer without a display, goes first: the
# program's windows would go to it, and nowhere.)
scripts/wine-prefix.sh --restart "$install_prefix"
cp fuzz/corpus/fuzz_caricamento/typical.mag "$drive/users/Public/tipico.mag"
DISPLAY=$display limit=60 wine "C:\\Program Files\\Quarvento\\quarvento.exe" \
    'C:\users\Public\tipico.mag' >/dev/null 2>&1 &
program=$!
shown=
for _ in $(seq 60); do
    windows=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null || true)
    if grep -q 'tipico\.mag' <<<"$windows"; then
        shown=yes
        break
    fi
    sleep 1
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -n "$shown" ] || fail "the installed program showed no window with tipico.mag"
echo "The installed program started, and its window shows tipico.mag loaded."
# Ends the program (killing wine's loader leaves it running) before the uninstaller runs.
scripts/wine-prefix.sh --restart "$install_prefix"

# NSIS's uninstaller runs a copy of itself from the temporary folder and returns at once: the
# wineserver's end (once every program of the prefix ended) tells that it is done.
wine "C:\\Program Files\\Quarvento\\uninstall.exe" /S
timeout -k 10 120 /usr/lib/wine/wineserver64 -w || true
scripts/wine-prefix.sh --restart "$install_prefix"
[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$link" ] || fail "the uninstaller left the Start-menu link"
for key in 'HKLM\Software\Classes\.mag' 'HKLM\Software\Classes\Quarvento.Magazzino' \
    'HKLM\Software\Quarvento' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarvento'; do
    ! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left $key"
done
echo "Uninstalled: no file, link or registry key of the installer is left."
echo "windows-test: done in $(( $(date +%s) - start )) s."
