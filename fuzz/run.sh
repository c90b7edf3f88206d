#!/usr/bin/env bash
# Builds every fuzz harness (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each on its committed seeds
# for a short budget. A crash, a hang over 10 s or memory over 2 GB fails the run;
# the input that did it is kept under build-fuzz/findings/<name>/.
#
#   fuzz/run.sh [name...]     (no names: every harness)
# Environment: FUZZ_SECONDS (per harness, default 20), FUZZ_TOTAL_SECONDS (bound on
# the whole run, default 240), FUZZ_JOBS (harnesses at once, default nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
total=${FUZZ_TOTAL_SECONDS:-240}
jobs=${FUZZ_JOBS:-$(nproc)}
build=build-fuzz

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSORVI_FUZZ=ON -DBUILD_TESTING=OFF -DSORVI_BENCHMARKS=OFF -DSORVI_DEBUG_INFO=lines >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  echo "fuzz: configuring the harnesses failed" >&2
  exit 1
}
cmake --build "$build" --parallel "$jobs" --target fuzzers

if [ $# -gt 0 ]; then
  names=("$@")
else
  mapfile -t names < "$build/fuzzers.txt"
fi
count=${#names[@]}
# Waves of $jobs harnesses at once; the budget shrinks so that all fit in $total.
waves=$(( (count + jobs - 1) / jobs ))
if [ $(( waves * seconds )) -gt "$total" ]; then
  seconds=$(( total / waves ))
  [ "$seconds" -ge 1 ] || seconds=1
fi
echo "fuzz: $count harnesses, $seconds s each, $jobs at once"

run_one() {
  local name=$1 seconds=$2 build=$3
  local out="$build/findings/$name"
  rm -rf "$out" && mkdir -p "$out/new-inputs"
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  # New inputs go to the build folder; the committed seeds are only read.
  if ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -malloc_limit_mb=2048 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$out/" \
       "$out/new-inputs" "fuzz/corpus/$name" >"$out/log.txt" 2>&1; then
    echo "ok $name"
  else
    echo "FAILED $name"
  fi
}
export -f run_one

# The harnesses write their files in a private folder below TMPDIR: in memory
# where there is room, so that every write's flush to disk costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

start=$(date +%s)
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds $build" >"$build/fuzz-results.txt"

failed=0
printf '%-10s %12s %8s\n' harness executions result
for name in "${names[@]}"; do
  log="$build/findings/$name/log.txt"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  result=$(grep -E "^(ok|FAILED) $name\$" "$build/fuzz-results.txt" | cut -d' ' -f1)
  printf '%-10s %12s %8s\n' "$name" "${runs:-?}" "${result:-missing}"
  if [ "$result" != ok ]; then
    failed=1
    echo "---- $name: $log"
    grep -v '^#[0-9]' "$log" | tail -60
    ls "$build/findings/$name" | grep -E '^(crash|timeout|oom|leak|slow-unit)-' | sed "s|^|  input kept: $build/findings/$name/|" || true
  fi
done
echo "fuzz: $(( $(date +%s) - start )) s"
exit $failed
