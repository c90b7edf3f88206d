#!/usr/bin/env bash
# Set-up, build and the main job on the bundled sample: sorvi-batch converts the
# sample blade's nominal file into its math file (written under build/samples/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON
cmake --build build --parallel "$(nproc)" --target sorvi-batch
mkdir -p build/samples
build/bin/sorvi-batch samples/BLADE.NOM build/samples/BLADE.MTH
ls -l build/samples/BLADE.MTH
