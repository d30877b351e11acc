#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-target] [target ...]
# Without targets, every fuzz_* target runs. Exits non-zero on the first crash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
"$root/scripts/install-deps.sh"
CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUILLFEN_FUZZ=ON -DBREVANTIS_BUILD_UI=OFF -DBREVANTIS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$build/native/fuzz" && ls fuzz_* | grep -v '\.' )
fi
for target in "${targets[@]}"; do
  corpus="$root/native/fuzz/corpus-${target#fuzz_}"
  seeds="$root/native/fuzz/seeds/${target#fuzz_}"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  ASAN_OPTIONS=detect_leaks=1 "$build/native/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 "${dirs[@]}"
done
