#!/bin/sh
# The whole application, end to end: the real `brevantis` under Xvfb on a
# display of its own, on a private session bus with an unlocked throw-away
# keyring and a fresh home directory.
# Usage: end_to_end.sh RUN.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE
set -eu
here=$(cd "$(dirname "$0")" && pwd)

# A network namespace with loopback only: nothing leaves the machine, and the
# fake model server can own 127.0.0.1:11434 without meeting a real one. A
# process namespace: however the run ends (even killed at its time limit),
# the kernel stops every process it started with it; its own /proc, so that a
# debugger sees the processes by the numbers they have here. A mount
# namespace, for a /tmp of its own below.
if [ -z "${BREVANTIS_E2E_NAMESPACE:-}" ]; then
    BREVANTIS_E2E_NAMESPACE=1 exec unshare --net --pid --kill-child --mount --mount-proc --map-root-user -- "$0" "$@"
fi

# Mounts a fresh /tmp over the caller's and binds the caller's entries back
# into it, all but the X server's sockets and lock files. The caller's /tmp
# stays reachable through descriptor 4 meanwhile; mount must not canonicalise
# the paths through it, which would name the new /tmp instead.
own_tmp_keeping_callers_files() {
    exec 4</tmp
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    for entry in /proc/self/fd/4/* /proc/self/fd/4/.[!.]* /proc/self/fd/4/..?*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue  # a pattern that matched nothing
        name=${entry##*/}
        case $name in .X11-unix | .X*-lock) continue ;; esac
        if [ -L "$entry" ]; then
            ln -s "$(readlink "$entry")" "/tmp/$name"
            continue
        elif [ -d "$entry" ]; then
            mkdir "/tmp/$name"
        else
            : >"/tmp/$name"
        fi
        mount --no-canonicalize --bind "$entry" "/tmp/$name" ||
            { echo "left out /tmp/$name of the caller's /tmp" >&2; rm -d "/tmp/$name"; }
    done
    exec 4<&-
}

# A /tmp of its own, so that the X server's lock and socket files are this
# run's alone (runs side by side would otherwise share a display: the lock
# file's process number means nothing outside this process namespace), with
# what the caller keeps in its /tmp (a checkout, a build tree) still in place.
# A fresh home and runtime directory, set before the session bus starts so
# that the services it starts (the accessibility bus) keep to them too.
if [ -z "${BREVANTIS_E2E_SCRATCH:-}" ]; then
    ip link set lo up
    own_tmp_keeping_callers_files
    BREVANTIS_E2E_SCRATCH=$(mktemp -d)
    export BREVANTIS_E2E_SCRATCH HOME="$BREVANTIS_E2E_SCRATCH/home" XDG_DATA_HOME="$BREVANTIS_E2E_SCRATCH/home/.local/share" \
           XDG_CACHE_HOME="$BREVANTIS_E2E_SCRATCH/home/.cache" XDG_CONFIG_HOME="$BREVANTIS_E2E_SCRATCH/home/.config" \
           XDG_RUNTIME_DIR="$BREVANTIS_E2E_SCRATCH/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    exec dbus-run-session -- "$0" "$@"
fi

scratch=$BREVANTIS_E2E_SCRATCH
finish() {
    status=$?
    kill ${keyring_pid:-} ${xvfb_pid:-} 2>/dev/null || true
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        for log in keyring xvfb; do
            [ -s "$scratch/$log.log" ] && { echo "--- $log log:"; cat "$scratch/$log.log"; }
        done
    fi
    rm -rf "$scratch"
    exit "$status"
}
trap finish EXIT

# The login keyring, made and unlocked with the password on standard input.
printf '%s' "throw-away-test-password" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$scratch/keyring.env" 2>"$scratch/keyring.log" &
keyring_pid=$!
gdbus wait --session --timeout 20 org.freedesktop.secrets

# Xvfb picks a free display and writes its number on the descriptor it was given.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
polls=0
until [ -s "$scratch/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    polls=$((polls + 1))
    [ "$polls" -lt 200 ] || { echo "Xvfb named no display within 10 s" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(cat "$scratch/display")"

# The accessibility bus and its registry, started one after the other before
# the program and the driver ask for them both at once.
a11y_bus=$(gdbus call --session --timeout 20 --dest org.a11y.Bus --object-path /org/a11y/bus \
               --method org.a11y.Bus.GetAddress | sed -e "s/^('//" -e "s/',)\$//")
gdbus call --address "$a11y_bus" --timeout 20 --dest org.a11y.atspi.Registry \
    --object-path /org/a11y/atspi/accessible/root --method org.freedesktop.DBus.Peer.Ping >/dev/null

run=$1
shift
/usr/bin/python3 "$here/$run" "$@"
