#!/usr/bin/env bash
# Installs the Debian packages Quarvento needs to build, test and run, if any are missing: as
# root directly, otherwise through sudo. Where neither works it says, in one line, what to run.
#
#   scripts/install-deps.sh [--with-screens] [--with-fuzz] [--with-deb] [--with-windows]
#
# QUARVENTO_RERUN names the command to run again once the packages are in (the Makefile sets it
# to the make goal); by default, this script with its arguments.
set -euo pipefail

packages=(
    cmake make g++ clang-format
    qt6-base-dev qt6-translations-l10n libqt6svg6
    qt6-wayland
    libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core
    poppler-utils
)
for option in "$@"; do
    case $option in
        --with-screens) packages+=(xvfb xauth x11-apps imagemagick) ;;
        # scripts/fuzz.sh: libFuzzer comes with clang's runtime libraries.
        --with-fuzz) packages+=(clang libclang-rt-14-dev) ;;
        # make deb: Debian's packaging tools, and what checks the package.
        --with-deb) packages+=(build-essential dpkg-dev debhelper lintian appstream desktop-file-utils man-db) ;;
        # make windows: MinGW-w64, Debian's source of Qt (dpkg-dev unpacks it), Ninja, NSIS and
        # zip; Wine for windows-test.
        --with-windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools
            binutils-mingw-w64-x86-64 dpkg-dev ninja-build nsis zip wine wine64 x11-utils) ;;
        *) echo "Unknown option: $option" >&2 && exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

rerun=${QUARVENTO_RERUN:-"$0${*:+ $*}"}
# One line: why the packages could not be installed, the command that installs them, the way
# round it.
needs_root() {
    echo "$1: run \`apt-get update && apt-get install -y --no-install-recommends" \
        "${missing[*]}\` as root, then \`$rerun\` again; or run \`$rerun\` as a user" \
        "allowed to use sudo." >&2
    exit 1
}

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing the missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
    exit 0
fi

command -v sudo >/dev/null 2>&1 || needs_root "Cannot install the missing packages (not root, no sudo)"

# sudo drops the caller's environment, so apt's setting goes on its command line. sudo's own
# refusals (not in sudoers, wrong password, no terminal to ask on, a variable it may not set)
# end with status 1; apt-get's failures with 100, and apt has already said why.
sudo_env=(DEBIAN_FRONTEND=noninteractive)
through_sudo() {
    local status=0
    if [ ${#sudo_env[@]} -gt 0 ]; then
        sudo "${sudo_env[@]}" apt-get "$@" || status=$?
    else
        # No question either way: -y answers apt's, dpkg's options keep changed configuration
        # files without asking, and no input reaches them. (debconf would still ask on the
        # terminal, but none of these packages asks anything when newly installed.)
        sudo apt-get -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
            "$@" </dev/null || status=$?
    fi
    [ $status -eq 0 ] && return 0
    # A sudo that runs apt-get for this user (its password now given) but lets no variable
    # through: apt-get alone, as above.
    if [ $status -eq 1 ] && [ ${#sudo_env[@]} -gt 0 ] && sudo -n -l apt-get >/dev/null 2>&1; then
        echo "sudo runs apt-get but does not let DEBIAN_FRONTEND through: installing without it."
        sudo_env=()
        through_sudo "$@"
        return
    fi
    [ $status -eq 1 ] && needs_root "Cannot install the missing packages (sudo refused)"
    exit $status
}
echo "Installing the missing packages through sudo: ${missing[*]}"
through_sudo update -q
through_sudo install -y -q --no-install-recommends "${missing[@]}"
