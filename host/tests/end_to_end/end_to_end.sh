#!/bin/sh
# The whole application, end to end: the real `brevantis` under Xvfb, in a
# network namespace of its own (so that the fake model server can own
# 127.0.0.1:11434 without meeting a real one), on a private session bus with
# an unlocked throw-away keyring and a fresh home directory.
# Usage: end_to_end.sh RUN.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE
set -eu
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${BREVANTIS_E2E_NAMESPACE:-}" ]; then
    BREVANTIS_E2E_NAMESPACE=1 exec unshare --net --map-root-user -- "$0" "$@"
fi
if [ -z "${BREVANTIS_E2E_SESSION:-}" ]; then
    ip link set lo up
    BREVANTIS_E2E_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'kill ${keyring_pid:-} ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CACHE_HOME="$scratch/home/.cache" \
       XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

printf '%s' "throw-away-test-password" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$scratch/keyring.env" 2>"$scratch/keyring.log" &
keyring_pid=$!
gdbus wait --session --timeout 20 org.freedesktop.secrets

# Xvfb picks a free display and writes its number on the descriptor it was given.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
timeout 10 sh -c 'until [ -s "$1" ]; do :; done' sh "$scratch/display"
export DISPLAY=":$(cat "$scratch/display")"

run=$1
shift
/usr/bin/python3 "$here/$run" "$@"
