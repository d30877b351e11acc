#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the application from
# the build tree. Conversations are kept in the user's data directory
# (~/.local/share/brevantis), whatever directory this is started from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
exec "$root/build/host/brevantis" "$@"
