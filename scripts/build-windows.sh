#!/usr/bin/env bash
# Quarvento for 64-bit Windows, cross-compiled here with Debian's MinGW-w64 against Qt for
# Windows (scripts/build-qt-windows.sh builds that once and caches it), then packaged:
#
#   quarvento-<version>-windows-x64.zip     a folder that runs as it is, wherever it is unpacked
#   quarvento-<version>-setup.exe           the installer, made with NSIS (makensis)
#
# both in the project's folder. The version is the project's (scripts/version.sh), as the Debian
# package's.
#
#   scripts/build-windows.sh [JOBS] [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
build=${2:-build-windows}
version=$(scripts/version.sh)
mingw=x86_64-w64-mingw32

qt=$(scripts/build-qt-windows.sh "$jobs")

echo "Building Quarvento $version for Windows in $build/."
cmake -S . -B "$build" -G Ninja --log-level=NOTICE \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh;$qt;$PWD/$build/wine" \
    -DQUARVENTO_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target quarvento

# The folder: the program, Qt's libraries and the plugins it loads (the windows platform, the
# Windows style, the image formats for the icons), the compiler's runtime, Qt's Italian texts,
# and qt.conf so that Qt finds all of them beside the program.
stage=$build/Quarvento
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats" "$stage/translations"
cp "$build/quarvento.exe" "$stage/"
for lib in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    cp "$qt/bin/$lib.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/qico.dll" "$stage/imageformats/"
runtime=$(dirname "$($mingw-g++-posix -print-libgcc-file-name)")
cp "$runtime/libgcc_s_seh-1.dll" "$runtime/libstdc++-6.dll" "$stage/"
cp "/usr/$mingw/lib/libwinpthread-1.dll" "$stage/"
cp /usr/share/qt6/translations/qtbase_it.qm "$stage/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-strip --strip-unneeded {} +

# Everything the program needs must be in the folder: each library it names that is not
# Windows' own (Qt's, the compiler's) is there.
missing=$(find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-objdump -p {} + |
    sed -n 's/^\tDLL Name: //p' | grep -E '^(Qt6|lib)' | sort -u |
    while read -r dll; do [ -e "$stage/$dll" ] || echo "$dll"; done)
[ -z "$missing" ] || { echo "The folder lacks: $missing" >&2; exit 1; }

zip=quarvento-$version-windows-x64.zip
rm -f "$zip"
(cd "$build" && zip -qr9 "../$zip" Quarvento)
echo "The folder, zipped: $zip ($(du -h "$zip" | cut -f1))."

# The installer's lists of the folder's files: what it installs, what its uninstaller removes
# (the files, then the folders, deepest first).
windows_name() { local n=${1#.}; n=${n#/}; echo "\$INSTDIR${n:+\\${n//\//\\}}"; }
: >"$build/files.nsh"
: >"$build/unfiles.nsh"
while read -r folder; do
    echo "SetOutPath \"$(windows_name "$folder")\"" >>"$build/files.nsh"
    while read -r file; do
        echo "File \"$PWD/$stage/${file#./}\"" >>"$build/files.nsh"
        echo "Delete \"$(windows_name "$file")\"" >>"$build/unfiles.nsh"
    done < <(cd "$stage" && find "$folder" -maxdepth 1 -type f | sort)
done < <(cd "$stage" && find . -type d | sort)
(cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
    echo "RMDir \"$(windows_name "$folder")\"" >>"$build/unfiles.nsh"
done

setup=quarvento-$version-setup.exe
makensis -V2 -DVERSION="$version" -DLISTS="$PWD/$build" -DOUTFILE="$PWD/$setup" \
    -DICON="$PWD/data/quarvento.ico" data/windows/quarvento.nsi
echo "The installer: $setup ($(du -h "$setup" | cut -f1))."
