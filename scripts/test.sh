#!/usr/bin/env bash
# Set-up, configure, build and run every test from nothing; then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and every reader of
# outside input fuzzed for a short budget (fuzz/run.sh). Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { echo "== $1 ($(date +%T))"; }

bash scripts/setup.sh

step "build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON \
  -DSORVI_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$sanitize"
cmake --build build-sanitize --parallel "$(nproc)"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

step "fuzzing every reader"
bash fuzz/run.sh
step "done"
