#!/usr/bin/env bash
# Fuzzes the property-list reader (both forms) with libFuzzer, by hand:
#   bench/fuzz/run-property-list-fuzz.sh [seconds] [jobs]
# Needs clang-19 and libfuzzer-19-dev (Debian packages). Builds the reader with the harness, with
# AddressSanitizer and UndefinedBehaviorSanitizer, into build/fuzz, and runs it from a copy of the seed
# corpus (property-list-corpus/), keeping what it finds in build/fuzz/corpus. Crashes are written to
# build/fuzz/crash-*.
set -euo pipefail
seconds=${1:-600}
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out/corpus"
cp -n "$here"/property-list-corpus/* "$out/corpus/"
clang++-19 -std=c++23 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fPIC \
  -I"$root/src/platform" $(pkg-config --cflags Qt6Core) \
  "$here/PropertyListFuzz.cpp" "$root/src/platform/PropertyListReader.cpp" \
  "$root/src/platform/XmlMarkupPrePass.cpp" "$root/src/platform/XmlPropertyListReader.cpp" \
  "$root/src/platform/BinaryPropertyListReader.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out/property-list-fuzz"
cd "$out"
exec ./property-list-fuzz -dict="$here/property-list.dict" -max_len=65536 -timeout=5 -rss_limit_mb=2048 \
  -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" corpus
