# The report PDF of the unattended run: the sample's analysis run by sorvi-batch with
# AutoPDF on leaves WORK/BLADE.PDF, read back with poppler's tools (pdfinfo, pdftotext,
# pdffonts, found in POPPLER). A second run replaces it, under any spelling of the
# analysis file; a PDF of another document is not replaced; a name without an extension
# gives no PDF and a non-zero exit; AutoPDF 0 without a printer is reported once and the
# run still succeeds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc OUTPUT_QUIET)
file(COPY ${SAMPLES}/BLADE.RPT ${SAMPLES}/BLADE.FLV ${SAMPLES}/BLADE.TOL ${SAMPLES}/BLADE.TPL DESTINATION ${WORK})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} --create-database ${WORK}/DATABASE RESULT_VARIABLE rc2 OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the sample could not be prepared (${rc}, ${rc2})")
endif()

function(run_batch settings input expect_rc)
  file(WRITE $ENV{SORVI_SETTINGS} "[Sorvi]\n${settings}\n")
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${input} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${input}: ${rc}\n${out}${err}")
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "expected exit status ${expect_rc}, got ${rc}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  foreach(expected ${ARGN})
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} does not hold: ${expected}")
    endif()
  endforeach()
endfunction()

# Two template pages per section (form plot, best fit and legend; the section's CMM
# lines), the summary page with the zone-form table on a sheet of its own after it (it
# does not fit below the matrix), then the CMM report page on three sheets.
function(check_pdf)
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${POPPLER}/pdfinfo ${WORK}/BLADE.PDF OUTPUT_VARIABLE info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdfinfo cannot read BLADE.PDF (${rc})")
  endif()
  # Landscape Letter: no printer here, Orientation 1 by default.
  expect_in("${info}" "pdfinfo" "Pages:           17\n" "Page size:       792 x 612 pts"
            "Title:           Sorvi report of ${WORK}/BLADE.RPT\n")
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${POPPLER}/pdffonts ${WORK}/BLADE.PDF OUTPUT_VARIABLE fonts)
  if(NOT fonts MATCHES "LiberationMono[^\n]* yes ")
    message(FATAL_ERROR "Liberation Mono is not embedded:\n${fonts}")
  endif()
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${POPPLER}/pdftotext -layout ${WORK}/BLADE.PDF - OUTPUT_VARIABLE text)
  expect_in("${text}" "the PDF text" "Part=SAMPLE-BLADE" "Section HUB" "Section S20" "Section MID"
            "Section S70" "Section S90" "Section TIP")
  # Pages in order: the template pages, the matrix page, the CMM sheets after it one by
  # one (the first sheet has no page line).
  set(last -1)
  foreach(marker "Section=HUB" "Magnification: 200.0000" "Section=TIP" "Deviation report"
          "Zone form deviations" "Page 2 of 3" "Page 3 of 3")
    string(FIND "${text}" "${marker}" at)
    if(at LESS_EQUAL last)
      message(FATAL_ERROR "\"${marker}\" is missing or out of order")
    endif()
    set(last ${at})
  endforeach()
endfunction()

run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 0)
expect_in("${out}" "output" "written: ${WORK}/BLADE.PDF")
check_pdf()
# Its streams are deflated at zlib's default level (zlib header 78 9C), as Qt's PDF
# writer asks for it: the level of zlib's streams is zlib's, whoever asks.
file(READ ${WORK}/BLADE.PDF pdf HEX)
string(FIND "${pdf}" "73747265616d0a789c" default)
string(FIND "${pdf}" "73747265616d0a7801" fast)
if(default EQUAL -1 OR NOT fast EQUAL -1)
  message(FATAL_ERROR "the report PDF's streams are not deflated at zlib's default level")
endif()
# A second run: a new PDF of the same pages, never the old one with pages added.
run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 0)
check_pdf()
# The same analysis file under other spellings (a hand-over names it absolutely, a person
# relatively): the PDF is its own whatever the earlier run's spelling, and is replaced;
# its Title names the file in one form.
foreach(spelling BLADE.RPT ./BLADE.RPT ${WORK}/./BLADE.RPT ${WORK}/BLADE.RPT)
  run_batch("AutoPDF=1" ${spelling} 0)
  string(REGEX REPLACE "RPT$" "PDF" written "${spelling}")
  expect_in("${out}" "output" "written: ${written}\n")
endforeach()
check_pdf()
# A PDF of that name titled for another document (the blade's math file) is not replaced:
# the run says so and exits 1, and the file stays as it was.
file(RENAME ${WORK}/BLADE.PDF ${WORK}/BLADE.PDF.kept)
file(WRITE ${WORK}/BLADE.PDF "%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
3 0 obj << /Title (Sorvi math file ${WORK}/BLADE.MTH) >> endobj
trailer << /Root 1 0 R /Info 3 0 R >>
%%EOF
")
file(SHA256 ${WORK}/BLADE.PDF foreign)
run_batch("AutoPDF=1" ./BLADE.RPT 1)
expect_in("${err}" "standard error" "error 10971" "Sorvi math file ${WORK}/BLADE.MTH")
file(SHA256 ${WORK}/BLADE.PDF after)
if(NOT foreign STREQUAL after)
  message(FATAL_ERROR "the PDF of another document was replaced")
endif()
file(RENAME ${WORK}/BLADE.PDF.kept ${WORK}/BLADE.PDF)
# The unattended load is logged beside the program.
get_filename_component(bin ${BATCH} DIRECTORY)
file(READ ${bin}/Sorvi.Log log)
expect_in("${log}" "Sorvi.Log" "${WORK}/BLADE.RPT 1\n")

# No printer and AutoPDF 0 (the defaults): reported once for the run, not once a page; the
# result files are written, the PDF of the earlier run is not touched.
file(SHA256 ${WORK}/BLADE.PDF before)
run_batch("AutoPDF=0" ${WORK}/BLADE.RPT 0)
string(REGEX MATCHALL "warning 109[0-9]+" said "${err}")
if(NOT said STREQUAL "warning 10974")
  message(FATAL_ERROR "expected one notice 10974 that nothing is printed, got: ${said}")
endif()
file(SHA256 ${WORK}/BLADE.PDF after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "printing changed the report PDF")
endif()

# An analysis file name without an extension: no PDF name, a non-zero exit.
file(COPY_FILE ${WORK}/BLADE.RPT ${WORK}/NOEXT)
run_batch("AutoPDF=1" ${WORK}/NOEXT 1)
expect_in("${err}" "standard error" "10970")

# ZONEFORM NOMINAL: the zone-form page comes first and never asks for output itself; the
# report PDF is made all the same, with every page.
file(READ ${WORK}/BLADE.FLV flavor)
file(WRITE ${WORK}/BLADE.FLV "${flavor}ZONEFORM NOMINAL\n")
file(REMOVE ${WORK}/BLADE.PDF)
run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 0)
expect_in("${out}" "output" "written: ${WORK}/BLADE.PDF")
# A header file named bare by the recipe is found beside the analysis file, as the other
# files it names, with the run started in another folder: its cells head every page with
# a page header (all but the CMM report's three sheets, which carry their own heading).
# The recipe saves in no database (its folder is one of the working folder).
file(WRITE ${WORK}/HDR1.HDR "Left cell\nCentre of the header\n<PART>\n")
string(REGEX REPLACE "SAVEDP [^\n]*\n" "" undated "${flavor}")
file(WRITE ${WORK}/BLADE.FLV "${undated}HEADER HDR1.HDR\n")
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${WORK}/BLADE.RPT from another folder: ${rc}\n${out}${err}")
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${POPPLER}/pdftotext -layout ${WORK}/BLADE.PDF - OUTPUT_VARIABLE text)
string(REGEX MATCHALL "Centre of the header" headed "${text}")
list(LENGTH headed pages)
if(NOT rc EQUAL 0 OR err MATCHES "11180" OR NOT pages EQUAL 14)
  message(FATAL_ERROR "the header file beside the analysis file heads ${pages} of 14 pages (${rc})")
endif()
# No page asks for output (AUTOPLOT and AUTOPRINT off): said on standard error, no PDF.
file(WRITE ${WORK}/BLADE.FLV "${flavor}AUTOPLOT OFF\nAUTOPRINT OFF\n")
file(REMOVE ${WORK}/BLADE.PDF)
run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 0)
expect_in("${err}" "standard error" "10976")
if(EXISTS ${WORK}/BLADE.PDF)
  message(FATAL_ERROR "a PDF was written although no page asked for output")
endif()

# A run that outputs no report never loads Qt, nor the report module: no more than the
# program's own libraries are loaded for it, as for the usage and a conversion.
set(ENV{LD_DEBUG} libs)
run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 0)
set(libs_analysis "${err}")
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ERROR_VARIABLE libs_usage OUTPUT_QUIET)
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/LIBS.MTH ERROR_VARIABLE libs_conversion OUTPUT_QUIET)
unset(ENV{LD_DEBUG})
foreach(run analysis usage conversion)
  string(FIND "${libs_${run}}" "calling init: /" loaded)
  if(loaded EQUAL -1)
    message(FATAL_ERROR "the loader's trace of the ${run} run is missing")
  endif()
  if(libs_${run} MATCHES "libQt6|sorvi-batch-report")
    message(FATAL_ERROR "the ${run} run loads Qt or the report module:\n${libs_${run}}")
  endif()
endforeach()

# Without the report module beside the program, a run that asks for the report PDF says
# so on standard error and exits 1; the result files are written and the load logged.
file(WRITE ${WORK}/BLADE.FLV "${flavor}")
file(MAKE_DIRECTORY ${WORK}/bare)
get_filename_component(bin ${BATCH} DIRECTORY)
file(COPY ${BATCH} ${bin}/language.txt DESTINATION ${WORK}/bare)
get_filename_component(name ${BATCH} NAME)
set(BATCH ${WORK}/bare/${name})
run_batch("AutoPDF=1" ${WORK}/BLADE.RPT 1)
expect_in("${err}" "standard error" "error 10979" "${WORK}/bare/sorvi-batch-report.so")
expect_in("${out}" "output" "written: ${WORK}/BLADE.CMM")
file(READ ${WORK}/bare/Sorvi.Log log)
expect_in("${log}" "Sorvi.Log" "${WORK}/BLADE.RPT 1\n")
