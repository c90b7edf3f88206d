#!/usr/bin/env bash
# Set-up, build and the main job on the bundled sample: sorvi-batch converts the
# sample blade's nominal file into its math file, then reads and prepares the
# sample's analysis file and lists its measured sections. Everything it writes goes to
# build/samples/ (the analysis file, its recipe and tolerance file are copied
# there), never into the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON
cmake --build build --parallel "$(nproc)" --target sorvi-batch
mkdir -p build/samples
build/bin/sorvi-batch samples/BLADE.NOM build/samples/BLADE.MTH
cp samples/BLADE.RPT samples/BLADE.FLV samples/BLADE.TOL build/samples/
build/bin/sorvi-batch build/samples/BLADE.RPT
