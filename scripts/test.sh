#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (native core, UI application, host, benchmarks), qmllint over
#      the application's QML, and every test (screen tests on the offscreen platform);
#   2. the native core again under AddressSanitizer + UndefinedBehaviorSanitizer,
#      because it decodes bytes handed over from another runtime;
#   3. the fuzz smoke: every fuzz target built with clang and run briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
# The QML files of the application module: qmllint's warnings fail the run.
cmake --build "$root/build" --target App_qmllint
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 300

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANTIS_SANITIZE=ON \
  -DBREVANTIS_BUILD_UI=OFF -DBREVANTIS_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
# Thread-local storage of the dlopen'ed library trips LeakSanitizer's TLS scan.
LSAN_OPTIONS=use_tls=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 600

# Fuzz smoke: every fuzz target, built as scripts/fuzz.sh builds it, runs for a
# few seconds from its seeds, so that the fuzz build cannot break unseen.
JOBS="$jobs" "$root/scripts/fuzz.sh" 5
