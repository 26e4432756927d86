#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows build's tests and starts its wineserver:
#
#   scripts/wine-prefix.sh PREFIX       (an existing PREFIX is removed first)
#   scripts/wine-prefix.sh --stop PREFIX
#   scripts/wine-prefix.sh --restart PREFIX
#
# The wineserver is started with its standard streams detached, so that no program waits on
# them (ctest would hang); --stop ends it and every program of the prefix; --restart starts a
# server that ends by itself once the prefix's last program ended (`wineserver -w` waits for
# that). Debian's Wine has no
# Tahoma, the font of Windows' dialogs: it and "MS Shell Dlg" are mapped to Liberation Sans.
set -euo pipefail
if [ "${1:-}" = --stop ]; then
    WINEPREFIX=$2 /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    exit 0
fi
if [ "${1:-}" = --restart ]; then
    export WINEPREFIX=$2
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    timeout 30 /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    setsid /usr/lib/wine/wineserver64 </dev/null >/dev/null 2>&1 &
    exit 0
fi
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
# A server that stays for the programs to come, until --stop.
setsid /usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1 &
timeout -k 10 300 /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
cat >"$prefix/fonts.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Tahoma"="Liberation Sans"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="Liberation Sans"
"MS Shell Dlg"="Liberation Sans"
REG
timeout -k 10 120 /usr/lib/wine/wine64 regedit /S 'Z:'"${prefix//\//\\}"'\fonts.reg' </dev/null >/dev/null 2>&1
