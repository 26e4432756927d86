#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, once, and prints the folder it
# is installed in. The build is cached outside the clone, in a folder named by Qt's Debian
# version and the compiler's, so every later `make windows` and every CI run on this machine
# reuse it:
#
#   $QUARVENTO_QT_WINDOWS_CACHE, or /var/cache/quarvento as root, or
#   ${XDG_CACHE_HOME:-~/.cache}/quarvento otherwise.
#
# Only what Quarvento links is built: Core, Gui, Widgets, PrintSupport and Test, as shared
# libraries, with the windows platform plugin and the windowsvista style. The tools that run
# during the build (moc, uic, rcc, ...) are Debian's own, from qt6-base-dev: the Windows build
# needs the very same Qt version, which is why the source is Debian's.
#
#   scripts/build-qt-windows.sh [JOBS]
#
# All messages go to standard error; standard output carries the folder alone.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
jobs=${1:-$(nproc 2>/dev/null || echo 2)}

say() { echo "build-qt-windows: $*" >&2; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    { say "qt6-base-dev is not installed (scripts/install-deps.sh installs it)."; exit 1; }
gcc_version=$(x86_64-w64-mingw32-g++-posix -dumpversion 2>/dev/null) ||
    { say "The MinGW-w64 compiler is missing (scripts/install-deps.sh --with-windows)."; exit 1; }

if [ -n "${QUARVENTO_QT_WINDOWS_CACHE:-}" ]; then
    cache=$QUARVENTO_QT_WINDOWS_CACHE
elif [ "$(id -u)" -eq 0 ]; then
    cache=/var/cache/quarvento
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/quarvento
fi
# The options below are part of what was built: a change to them is a new folder.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=ON
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_printsupport=ON
    -DFEATURE_testlib=ON
)
key=$(printf '%s\n' "${options[@]}" "$(cat cmake/mingw-w64-x86_64.cmake)" | sha256sum | cut -c1-8)
prefix=$cache/qt-$qt_version-mingw$gcc_version-$key

if [ -f "$prefix/.complete" ]; then
    say "Qt $qt_version for Windows, already built: $prefix"
    echo "$prefix"
    exit 0
fi

say "Qt $qt_version for Windows is not built yet: building it once, from Debian's qt6-base source,"
say "into $prefix (about 3 minutes on 15 cores, 17 on 2; 80 MB)."
start=$(date +%s)
mkdir -p "$cache"
# A failed build leaves its folder and logs for a look; the next build clears them.
rm -rf "$cache"/qt-build.*
work=$(mktemp -d "$cache/qt-build.XXXXXX")

# apt-get source needs the deb-src lines of the suites the machine installs from.
cd "$work"
if ! apt-get source --download-only -qq "qt6-base=$qt_version" >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] ||
        { say "Cannot fetch qt6-base's source: add deb-src lines to apt's sources as root, then run apt-get update."; exit 1; }
    say "Adding deb-src lines for the suites in /etc/apt/sources.list.d/debian.sources."
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >/etc/apt/sources.list.d/quarvento-deb-src.sources
    apt-get update -qq
    apt-get source --download-only -qq "qt6-base=$qt_version" >/dev/null
fi
dpkg-source -x --no-check qt6-base_*.dsc source >/dev/null

say "Configuring (the log: $work/configure.log)."
cmake -S source -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$work/install" \
    "${options[@]}" >configure.log 2>&1 ||
    { tail -40 configure.log >&2; say "Configuring Qt failed."; exit 1; }
say "Compiling with $jobs jobs (the log: $work/build.log)."
cmake --build build --parallel "$jobs" >build.log 2>&1 ||
    { grep -m20 -B2 -A8 'error' build.log >&2 || tail -40 build.log >&2; say "Building Qt failed."; exit 1; }
cmake --install build >install.log 2>&1 || { tail -20 install.log >&2; exit 1; }
touch install/.complete

# Another build may have finished meanwhile: the first one stays.
mv -T install "$prefix" 2>/dev/null || [ -f "$prefix/.complete" ]
rm -rf "$work"
say "Qt for Windows built in $(( ($(date +%s) - start) / 60 )) min $(( ($(date +%s) - start) % 60 )) s: $prefix"
echo "$prefix"
