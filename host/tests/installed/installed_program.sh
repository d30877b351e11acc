#!/bin/sh
# The installed program runs from its install prefix alone: cmake --install
# into a scratch prefix, then the program started through bin/brevantis with
# a fresh home under the offscreen platform must load the native core
# installed beside it and copy its model assets from the installed data
# directory. The installed tokenizer is made to differ from the build tree's
# (a trailing newline, still the same JSON), so a copy taken from the build
# tree would show. Usage: installed_program.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
installed=$(find "$scratch/prefix" -path '*/share/brevantis/assets/models' -type d)
[ -f "$installed/model.onnx" ] && [ -f "$installed/tokenizer.json" ] ||
    { echo "the model assets are not installed under share/brevantis"; exit 1; }
echo >>"$installed/tokenizer.json"

log="$scratch/log"
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" \
    XDG_CONFIG_HOME="$scratch/home/config" QT_QPA_PLATFORM=offscreen \
    "$scratch/prefix/bin/brevantis" >"$log" 2>&1 &
pid=$!
# Bounded wait for the home route, the last line of start-up.
timeout 60 tail -f "$log" | grep -q -m1 "ROUTE PUSH" || { cat "$log"; echo "start-up did not finish"; exit 1; }

copies="$scratch/home/cache/brevantis"
cat "$log"
grep -q "Copied assets/models/model.onnx → $copies/model.onnx" "$log"
cmp "$installed/tokenizer.json" "$copies/tokenizer.json"
cmp "$installed/model.onnx" "$copies/model.onnx"
echo "installed program: passed"
