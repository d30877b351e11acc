#!/bin/sh
# The real program under a local model server that floods it with 720,000
# short lines as fast as the socket takes them (see host_fast_stream.py),
# in the end-to-end harness's namespaces under Xvfb.
# Usage: bench/host_fast_stream.sh [BUILD_DIR] [LINES | --long-line N [--spaced]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
[ $# -gt 0 ] && shift
exec "$here/../host/tests/end_to_end/end_to_end.sh" ../../../bench/host_fast_stream.py "$build/host/brevantis" "$@"
