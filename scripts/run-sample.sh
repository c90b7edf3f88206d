#!/usr/bin/env bash
# Set-up, build and the main job on the bundled sample: sorvi-batch converts the
# sample blade's nominal file into its math file, then runs the sample's analysis
# (read, prepared, calculated) and writes the result files its recipe asks for,
# and the first lines of the CMM report and the CSV table are shown; with AutoPDF 1 (a
# settings file of the run, build/samples/settings.ini) it also writes the report PDF
# BLADE.PDF, turned into PNG pages (pdftoppm -png -r 50) for a look. Everything it writes goes to
# build/samples/ (the analysis file, its recipe and tolerance file are copied
# there), never into the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVI_WERROR=ON
cmake --build build --parallel "$(nproc)" --target sorvi-batch
mkdir -p build/samples
build/bin/sorvi-batch samples/BLADE.NOM build/samples/BLADE.MTH
# BLADE.TPL, the page template beside the math file, lays out each section's report pages
# (form plot, best fit, legend, CMM lines): the recipe says AUTOPLOT TEMPLATE.
cp samples/BLADE.RPT samples/BLADE.FLV samples/BLADE.TOL samples/BLADE.TPL build/samples/
# The recipe saves into the results database build/samples/DATABASE/ (SAVEDP DATABASE,
# a folder of the working folder): made empty on the first run.
[ -f build/samples/DATABASE/kelvos6.db ] || build/bin/sorvi-batch --create-database build/samples/DATABASE
printf '[Sorvi]\nAutoPDF=1\n' > build/samples/settings.ini
(cd build/samples && SORVI_SETTINGS="$PWD/settings.ini" ../bin/sorvi-batch BLADE.RPT)
rm -f build/samples/BLADE-*.png
pdftoppm -png -r 50 build/samples/BLADE.PDF build/samples/BLADE
echo "--- build/samples/BLADE.PDF: $(pdfinfo build/samples/BLADE.PDF | grep '^Pages:'), PNG pages:"
ls build/samples/BLADE-*.png
echo "--- build/samples/BLADE.CMM (first lines)"
head -n 30 build/samples/BLADE.CMM
echo "--- build/samples/BLADE.CSV (first lines)"
head -n 20 build/samples/BLADE.CSV
