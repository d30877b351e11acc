#!/bin/sh
# Runs a test binary against a private Secret Service: a session bus of its
# own and a GNOME keyring unlocked with a throw-away password, all in
# temporary directories that are removed afterwards. Usage: run_with_keyring.sh BINARY [ARGS...]
set -eu

if [ -z "${BREVANTIS_KEYRING_SESSION:-}" ]; then
    BREVANTIS_KEYRING_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'kill "${keyring_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# --foreground keeps the daemon ours to stop; the password comes on stdin.
printf '%s' "throw-away-test-password" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$scratch/keyring.env" 2>"$scratch/keyring.log" &
keyring_pid=$!

# Wait until the daemon owns the Secret Service name on our bus.
if ! gdbus wait --session --timeout 20 org.freedesktop.secrets; then
    echo "the keyring daemon did not start:" >&2
    cat "$scratch/keyring.log" >&2
    exit 1
fi

BREVANTIS_TEST_KEYRING=1 "$@"
