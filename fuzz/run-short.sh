#!/usr/bin/env bash
# Builds the key and text fuzz target in its own build directory and runs it for a bounded
# time (FUZZ_SECONDS, 30 by default). Exits non-zero when the fuzzer finds a fault.
# Usage: bash fuzz/run-short.sh [build]   (build: only build the target)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"

CXX="${CXX:-clang++}" cmake -S "$root" -B "$build" -DSTIPPELVELD_FUZZ=ON \
  -DSTIPPELVELD_TESTS=OFF -DSTIPPELVELD_BENCH=OFF -DSTIPPELVELD_STRICT=ON >/dev/null
cmake --build "$build" --target stippelveld-fuzz-keys -j "$(nproc)"
[[ "${1:-}" == build ]] && exit 0

# New inputs go to a corpus in the build directory; the checked-in seeds stay as they are.
corpus="$build/fuzz-corpus/keys"
artifacts="$build/fuzz-artifacts/"
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/stippelveld-fuzz-keys" -max_total_time="$seconds" -max_len=256 \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$root/fuzz/corpus/keys"
