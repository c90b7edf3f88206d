#!/usr/bin/env bash
# Set-up, configure, build and run every test from nothing; then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, every reader of
# outside input fuzzed for a short budget (fuzz/run.sh), and the sample's analysis on
# 8 worker threads under ThreadSanitizer (scripts/tsan-sample.sh). Any finding fails
# the run.
# Each step's wall and CPU time is printed as it ends, and all of them at the end,
# so that a reader sees where the time goes.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
timings=()
total_start=$(date +%s.%N)

# Runs one step ("name" then its command) and keeps its wall, user and system time.
step() {
  local name=$1
  shift
  echo "== $name ($(date +%T))"
  local before after
  cpu_seconds >"$times_file.before"
  before=$(cat "$times_file.before")
  local start
  start=$(date +%s.%N)
  "$@"
  cpu_seconds >"$times_file.after"
  after=$(cat "$times_file.after")
  local line
  line=$(awk -v s="$start" -v e="$(date +%s.%N)" -v b="$before" -v a="$after" -v n="$name" \
    'BEGIN { split(b, x); split(a, y); printf "%-48s %8.0f s wall %8.0f s user %7.0f s system", n, e - s, y[1] - x[1], y[2] - x[2] }')
  echo "== $line"
  timings+=("$line")
}

# User and system seconds of this shell's finished children so far ("times" must run
# in this shell, not in a command substitution's subshell, to see them).
times_file=$(mktemp)
cpu_seconds() {
  times >"$times_file"
  awk 'END { for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s[i] = p[1] * 60 + p[2] }
             print s[1], s[2] }' "$times_file"
}

summary() {
  local status=$?
  if [ ${#timings[@]} -gt 0 ]; then
    echo "== time of each step (cores: $jobs)"
    printf '%s\n' "${timings[@]}"
    local t
    cpu_seconds >"$times_file.after"
    t=$(cat "$times_file.after")
    awk -v s="$total_start" -v e="$(date +%s.%N)" -v t="$t" \
      'BEGIN { split(t, c); printf "%-48s %8.0f s wall %8.0f s user %7.0f s system (%.1f CPU-minutes)\n", "total", e - s, c[1], c[2], (c[1] + c[2]) / 60 }'
  fi
  rm -f "$times_file" "$times_file.before" "$times_file.after"
  exit $status
}
trap summary EXIT

# CI builds carry line tables only (enough for sanitizer stack traces).
config=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON -DSORVI_DEBUG_INFO=lines)
# GCC 12 warns of maybe-uninitialized values inside the standard library (std::regex)
# that only the sanitizers' instrumentation makes it see; the main build keeps the check.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
sanitize+=" -Wno-maybe-uninitialized"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

build_main() {
  cmake -S . -B build "${config[@]}"
  cmake --build build --parallel "$jobs"
}
build_sanitize() {
  # -O1, as the sanitizers' own documentation advises: it finds the same faults and
  # compiles faster than -O2.
  cmake -S . -B build-sanitize "${config[@]}" -DSORVI_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"
  cmake --build build-sanitize --parallel "$jobs"
}

step "set-up (Debian packages)" bash scripts/setup.sh
step "configure and build" build_main
step "tests" ctest --test-dir build --output-on-failure --parallel "$jobs"
step "configure and build under the sanitizers" build_sanitize
step "tests under the sanitizers" ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
step "fuzzing every reader (build and run)" bash fuzz/run.sh
step "the sample under ThreadSanitizer, 8 threads" env JOBS="$jobs" bash scripts/tsan-sample.sh
