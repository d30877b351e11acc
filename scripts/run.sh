#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the application.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
app="$root/build/host/brevantis"
if [ ! -x "$app" ]; then
  echo "Built the native core and its tests; the desktop application is not built yet."
  exit 0
fi
cd "$root"
exec "$app" "$@"
