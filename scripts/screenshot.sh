#!/usr/bin/env bash
# A picture of the application window for a person to look at: `sorvi FILE` under a
# virtual X server, the whole screen saved as PNG, then the program ended by its pid.
# Usage: scripts/screenshot.sh FILE PNG   (build first; SORVI overrides build/bin/sorvi)
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 FILE PNG" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
sorvi="${SORVI:-$here/build/bin/sorvi}"
file="$(realpath "$1")"
png="$(realpath -m "$2")"
# Its own hand-over socket folder, so a running instance on the desktop is left alone.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export SORVI_SORVI="$sorvi" SORVI_FILE="$file" SORVI_PNG="$png" XDG_RUNTIME_DIR="$runtime"
# From the file's own folder, as a measuring machine starts it: the recipe's relative
# folders (the results database) are found there.
cd "$(dirname "$file")"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  "$SORVI_SORVI" "$SORVI_FILE" &
  pid=$!
  # Wait for the window (the analysis is computed before it shows), at most 120 s.
  for _ in $(seq 1 240); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "sorvi ended before its window showed" >&2
      exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q "Sorvi"; then
      break
    fi
    sleep 0.5
  done
  sleep 2
  timeout 60 import -window root "$SORVI_PNG"
  # Ended by its pid; killed when it has not gone within 10 s.
  kill "$pid"
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
'
echo "written: $png"
