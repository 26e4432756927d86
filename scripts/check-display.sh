#!/usr/bin/env bash
# Succeeds when Quarvento's window has somewhere to appear; otherwise says what to do, in one
# line, and fails. Qt draws on X11 (DISPLAY) or Wayland (WAYLAND_DISPLAY), or on the platform
# QT_QPA_PLATFORM names: a list separated by ";", each entry with optional ":options".
#
# A DISPLAY that names no running X server, or a Wayland socket that is gone, counts as no
# display. Where this script cannot tell (a socket shared from another system, an X server on a
# host that does not answer at once), it lets the program try: the program says the same.
set -euo pipefail

# Where the system lists its listening sockets, and the folder of X's sockets and lock files;
# the set-up tests point them at stand-ins.
unix_sockets=${QUARVENTO_UNIX_SOCKETS:-/proc/net/unix}
x11_tmp=${QUARVENTO_X11_TMP:-/tmp}

# A socket with this path (or the abstract one of the same name) is listening.
listening() {
    [ -r "$unix_sockets" ] &&
        awk -v path="$1" '$4 == "00010000" && ($8 == path || $8 == "@" path) { found = 1 }
            END { exit !found }' "$unix_sockets"
}

x11_answers() {
    local display=${DISPLAY:-}
    [ -n "$display" ] || return 1
    local host=${display%:*} number=${display##*:}
    number=${number%%.*}
    # A form of DISPLAY this script does not know: the program finds out.
    [[ $host != */* && $number =~ ^[0-9]+$ ]] || return 0
    if [ -n "$host" ] && [ "$host" != unix ]; then
        # A server on a host, such as ssh's forwarding (localhost:10): its port answers.
        local rc=0
        timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null || rc=$?
        [ $rc -ne 1 ]
        return
    fi
    local socket=$x11_tmp/.X11-unix/X$number lock=$x11_tmp/.X$number-lock
    listening "$socket" && return 0
    [ -e "$socket" ] || return 1
    # A socket that nobody here listens on: a server that died leaves its lock file, with its
    # process number, behind.
    local pid state
    pid=$(tr -dc 0-9 2>/dev/null <"$lock") || return 0
    [ -n "$pid" ] || return 0
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) || return 1
    [ "${state%% *}" != Z ]
}

wayland_answers() {
    local name=${WAYLAND_DISPLAY:-}
    [ -n "$name" ] || return 1
    if [[ $name != /* ]]; then
        [ -n "${XDG_RUNTIME_DIR:-}" ] || return 1
        name=$XDG_RUNTIME_DIR/$name
    fi
    [ -e "$name" ]
}

has_display() {
    if [ -z "${QT_QPA_PLATFORM:-}" ]; then
        x11_answers || wayland_answers
        return
    fi
    local platforms platform
    IFS=';' read -ra platforms <<<"$QT_QPA_PLATFORM"
    for platform in "${platforms[@]}"; do
        case "${platform%%:*}" in
            '') ;;
            xcb) x11_answers && return 0 ;;
            wayland*) wayland_answers && return 0 ;;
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
