#!/usr/bin/env bash
# Screenshots of screen scenes at 1400x900 and 1000x700, light and dark, into
# build/screenshots/. With no argument every scene under ui/tests/quick/scenes/
# is taken (their shared parts live in scenes/parts/); otherwise the given
# scene files.
#   ./scripts/screenshots.sh
#   ./scripts/screenshots.sh ui/tests/quick/scenes/chat_streaming.qml
# Runs on the offscreen platform; SCREENSHOT_XVFB=1 runs under Xvfb instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="$build/screenshots"

cmake --build "$build" --target ui_screenshot >/dev/null
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <(find "$root/ui/tests/quick/scenes" -maxdepth 1 -name '*.qml' | sort)
fi
for scene in "${scenes[@]}"; do
  name="$(basename "$scene" .qml)"
  if [ "${SCREENSHOT_XVFB:-0}" = 1 ]; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$build/ui/ui_screenshot" "$scene" "$out" "$name"
  else
    "$build/ui/ui_screenshot" "$scene" "$out" "$name"
  fi
done
