#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
# CI walks the same mutation sequence every run (FUZZ_SEED, default 1 there), so that its verdict
# belongs to the change; a developer's run picks a new seed each time (0) and explores further.
if [ -n "${CI:-}" ]; then seed="${FUZZ_SEED:-1}"; else seed="${FUZZ_SEED:-0}"; fi
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "fuzz: no targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALEMILL_FUZZ=ON -DTALEMILL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  corpus="fuzz/corpus/${name%_fuzz}"
  work="build-fuzz/corpus-$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  ./build-fuzz/"$name" -max_total_time="$seconds" -seed="$seed" -rss_limit_mb=2048 -timeout=10 -artifact_prefix="build-fuzz/$name-" "$work" >"build-fuzz/$name.log" 2>&1 || { tail -50 "build-fuzz/$name.log"; exit 1; }
done
echo "fuzz: all targets ran clean"
