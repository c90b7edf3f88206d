#!/usr/bin/env bash
# Set-up, build and the main job on the bundled sample: sorvi-batch converts the
# sample blade's nominal file into its math file, then runs the sample's analysis
# (read, prepared, calculated) and writes the result files its recipe asks for,
# and the first lines of the CMM report and the CSV table are shown. Everything it writes goes to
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
# The recipe saves into the results database build/samples/DATABASE/ (SAVEDP DATABASE,
# a folder of the working folder): made empty on the first run.
[ -f build/samples/DATABASE/kelvos6.db ] || build/bin/sorvi-batch --create-database build/samples/DATABASE
(cd build/samples && ../bin/sorvi-batch BLADE.RPT)
echo "--- build/samples/BLADE.CMM (first lines)"
head -n 30 build/samples/BLADE.CMM
echo "--- build/samples/BLADE.CSV (first lines)"
head -n 20 build/samples/BLADE.CSV
