#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (native core, UI application, host, benchmarks, screenshot
#      tool), qmllint over the application's QML and the two end-to-end runs of
#      the program as it ships;
#   2. [sanitizers] the native core, the UI application and the host again under
#      AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/), with every test
#      (the native core's, the UI's and the host's other tests, screen tests
#      included, are built only in the sanitizer trees: building them in the first
#      tree too would add a sixth of its time for no check these trees do not make);
#   3. [sanitizers] the native core again under ThreadSanitizer (build-tsan/), with
#      its tests;
#   4. the fuzz smoke: every fuzz target built with clang and run briefly.
# The sanitizer trees build only what their tests need: no benchmarks, no fuzz
# targets, no screenshot tool; and with line tables in place of full debug
# information (see CMakeLists.txt).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANTIS_BUILD_UNIT_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$jobs"
# The QML files of the application module: qmllint's warnings fail the run.
cmake --build "$root/build" --target App_qmllint
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 300

# --- Sanitizers, stage 2: AddressSanitizer + UndefinedBehaviorSanitizer -------
# Everything the tests run: the core decodes bytes handed over from another
# runtime; the UI resumes coroutines after awaits and deletes objects from
# inside their own signals. Any report fails the test.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANTIS_SANITIZE=address \
  -DBREVANTIS_BUILD_UI=ON -DBREVANTIS_BUILD_UNIT_TESTS=ON -DBREVANTIS_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1
# The native suite with leak checking, run from its own directory so that only
# its executables are asked for their tests under it. Thread-local storage of
# the dlopen'ed library trips LeakSanitizer's TLS scan, and without it what
# only a thread's TLS holds looks leaked (the suppressions name glibc's own).
LSAN_OPTIONS=use_tls=0:suppressions="$root/native/tests/support/leak_suppressions.txt" \
  ctest --test-dir "$root/build-asan/native" -j "$jobs" --output-on-failure --timeout 600
# The UI and host suites, screen tests and end-to-end runs included, without
# leak checking: Qt keeps its caches (images, scene-graph textures, colour
# spaces, loaded plugins) and coroutines still waiting when the event loop
# ends keep their frames until the process exits, and as Qt is built without
# frame pointers a report's stack ends inside Qt, so no suppression could tell
# those from a leak of our own.
ASAN_OPTIONS=detect_leaks=0 \
  ctest --test-dir "$root/build-asan" -j "$jobs" -LE '^native$' --output-on-failure --timeout 600

# --- Sanitizers, stage 3: ThreadSanitizer over the native core ---------------
# Its scheduler, asynchronous read-write lock and evaluator thread pool.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANTIS_SANITIZE=thread \
  -DBREVANTIS_BUILD_UI=OFF -DBREVANTIS_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-tsan" -j "$jobs"
# No OPENBLAS_NUM_THREADS needed: the evaluator sets OpenBLAS to one thread, so
# its matrix products run on the calling thread and no BLAS thread touches their data.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" -j "$jobs" --output-on-failure --timeout 600

# Fuzz smoke: every fuzz target, built as scripts/fuzz.sh builds it, runs for a
# few seconds from its seeds, so that the fuzz build cannot break unseen.
JOBS="$jobs" "$root/scripts/fuzz.sh" 5
