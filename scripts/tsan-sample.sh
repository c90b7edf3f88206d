#!/bin/bash
# The sample's analysis under ThreadSanitizer with 8 worker threads: builds
# sorvi-batch alone with -fsanitize=thread in build-tsan, converts the sample's
# nominal file and runs the analysis of its analysis file, as the sample test
# does. Exits non-zero when the build or the run fails or the sanitizer reports.
# JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSORVI_BENCHMARKS=OFF -DSORVI_DEBUG_INFO=lines \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan --parallel "$JOBS" --target sorvi-batch

work=build-tsan/sample
rm -rf "$work"
mkdir -p "$work"
printf '[Sorvi]\nAutoPDF=0\n' > "$work/settings.ini"
export SORVI_SETTINGS="$PWD/$work/settings.ini" TMPDIR="$PWD/$work" SORVI_THREADS=8 QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
# Each run is ended after ten minutes (a deadlock fails the step, it never holds it).
bounded=(timeout -k 10 600)
"${bounded[@]}" build-tsan/bin/sorvi-batch samples/BLADE.NOM "$work/BLADE.MTH"
cp samples/BLADE.RPT samples/BLADE.FLV samples/BLADE.TOL samples/BLADE.TPL "$work/"
"${bounded[@]}" build-tsan/bin/sorvi-batch --create-database "$work/DATABASE"
(cd "$work" && "${bounded[@]}" ../bin/sorvi-batch BLADE.RPT)
echo "ThreadSanitizer: the sample ran with 8 threads and no report"
