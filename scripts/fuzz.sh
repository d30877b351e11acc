#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-target] [target ...]
# Without targets, every fuzz_* target runs. Exits non-zero on the first crash.
# Targets live in native/fuzz and ui/fuzz; each keeps its corpus in
# <that directory>/corpus-<name> (not committed) and reads the seeds of
# <that directory>/seeds/<name>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
"$root/scripts/install-deps.sh"

# Function names in crash reports need the symbolizer of the compiler's own
# release: an older one cannot read clang 16's debug information.
symbolizer=""
for candidate in /usr/bin/llvm-symbolizer-16 /usr/lib/llvm-16/bin/llvm-symbolizer; do
  if [ -x "$candidate" ]; then
    symbolizer="$candidate"
    break
  fi
done
if [ -z "$symbolizer" ]; then
  echo "no llvm-symbolizer for clang 16 (Debian package llvm-16); crash reports would lack function names" >&2
  exit 1
fi
export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBREVANTIS_FUZZ=ON -DBREVANTIS_BUILD_UI=OFF -DBREVANTIS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
fuzz_dirs=(native/fuzz ui/fuzz)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "${fuzz_dirs[@]}"; do
    [ -d "$build/$dir" ] || continue
    mapfile -t -O ${#targets[@]} targets < <(cd "$build/$dir" && ls fuzz_* | grep -v '\.')
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target was built" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  dir=""
  for candidate in "${fuzz_dirs[@]}"; do
    [ -x "$build/$candidate/$target" ] && dir="$candidate"
  done
  if [ -z "$dir" ]; then
    echo "no fuzz target $target" >&2
    exit 1
  fi
  corpus="$root/$dir/corpus-${target#fuzz_}"
  seeds="$root/$dir/seeds/${target#fuzz_}"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  ASAN_OPTIONS=detect_leaks=1 "$build/$dir/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 "${dirs[@]}"
done
