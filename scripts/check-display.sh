#!/usr/bin/env bash
# Succeeds when Quarvento's window has somewhere to appear; otherwise says what to do, in one
# line, and fails. Qt draws on X11 (DISPLAY) or Wayland (WAYLAND_DISPLAY), or on the platform
# QT_QPA_PLATFORM names: a list separated by ";", each entry with optional ":options".
set -euo pipefail

has_display() {
    if [ -z "${QT_QPA_PLATFORM:-}" ]; then
        [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
        return
    fi
    local platforms platform
    IFS=';' read -ra platforms <<<"$QT_QPA_PLATFORM"
    for platform in "${platforms[@]}"; do
        case "${platform%%:*}" in
            '') ;;
            xcb) [ -n "${DISPLAY:-}" ] && return 0 ;;
            wayland*) [ -n "${WAYLAND_DISPLAY:-}" ] && return 0 ;;
            # offscreen, minimal, vnc, linuxfb, eglfs...: no display server needed.
            *) return 0 ;;
        esac
    done
    return 1
}

has_display && exit 0
echo "No display: Quarvento's window needs a graphical session. Log in to a desktop session and" \
    "run \`make run\` in a terminal there, or run it on a virtual display with" \
    "\`xvfb-run make run\` (packages xvfb and xauth)." >&2
exit 1
