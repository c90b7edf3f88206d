# sorvi-batch never writes over an input of the analysis it runs: the sample's analysis
# run with AutoPDF on, once with the analysis file named like its report PDF, once with
# the recipe named so, once with the recipe's header file named so and the CSV table's
# name a link to the page template, once with the recipe named like the lot statistics
# file, with the analysis file, the recipe or the header file named like the tolerance
# file a TE card converts into (by name, through a link, as another name of the same
# file, and the card itself; a link to the nominal file run from another folder; a
# header file named by the analysis file's own HEADER line), with the lot statistics file a link to the CSV table, and
# once with the analysis file named like the math file its NOMINAL line converts into.
# Each run says which file it would replace, keeps the input byte for byte (the lot's
# file gets this serial's column, as it should) and exits 1; the other result files are
# written all the same, a refused conversion writes nothing. BATCH is the program,
# SAMPLES the sample's folder, WORK a folder of its own.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sample could not be converted (${rc})")
endif()
file(COPY ${SAMPLES}/BLADE.RPT ${SAMPLES}/BLADE.TOL ${SAMPLES}/BLADE.TPL ${SAMPLES}/BLADE.NOM DESTINATION ${WORK})
# The recipe without its results database: nothing here needs one.
file(READ ${SAMPLES}/BLADE.FLV recipe)
string(REGEX REPLACE "SAVEDP [^\n]*\n" "" recipe "${recipe}")
file(WRITE ${WORK}/BLADE.FLV "${recipe}")
file(READ ${SAMPLES}/BLADE.RPT analysis)
file(WRITE $ENV{SORVI_SETTINGS} "[Sorvi]\nAutoPDF=1\n")

# input: the file that must stay as it was; replaced: how the message names it; id: the
# message said with its kind ("error 10981", "warning 10981" for a result file, or the
# failed conversion's "error 10092" holding its text); an optional fifth argument: the
# file refused, when it is another name of the input (a link).
function(run_kept run input replaced id)
  set(output ${input})
  if(ARGC GREATER 4)
    set(output ${ARGV4})
  endif()
  file(SHA256 ${input} before)
  set(cwd ${WORK})
  if(DEFINED kept_cwd)
    set(cwd ${kept_cwd})
  endif()
  execute_process(COMMAND ${BATCH} ${run} WORKING_DIRECTORY ${cwd}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${run}: ${rc}\n${out}${err}")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected exit status 1, got ${rc}")
  endif()
  file(SHA256 ${input} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${input} was replaced")
  endif()
  foreach(expected "${id}: " "\"${output}\" is not written: it would replace ${replaced} ${input}, an input")
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "standard error does not hold: ${expected}")
    endif()
  endforeach()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# A refused PDF keeps the other result files: they are written all the same.
macro(require_results_written)
  string(FIND "${out}" "written: ${WORK}/BLADE.CMM" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the result files of the analysis were not written")
  endif()
endmacro()

# The analysis file named like its report PDF.
file(WRITE ${WORK}/BLADE.PDF "${analysis}")
run_kept(${WORK}/BLADE.PDF ${WORK}/BLADE.PDF "the analysis file" "error 10981")
require_results_written()

# The recipe named like the report PDF.
file(RENAME ${WORK}/BLADE.FLV ${WORK}/BLADE.PDF)
string(REPLACE "FLAVOR BLADE.FLV" "FLAVOR BLADE.PDF" flavored "${analysis}")
file(WRITE ${WORK}/BLADE.RPT "${flavored}")
run_kept(${WORK}/BLADE.RPT ${WORK}/BLADE.PDF "the recipe" "error 10981")
require_results_written()
file(RENAME ${WORK}/BLADE.PDF ${WORK}/BLADE.FLV)

# The header file named like the report PDF, and the CSV table's name a link to the page
# template: one run keeps both, and the other result files are written.
file(WRITE ${WORK}/BLADE.RPT "${analysis}")
file(WRITE ${WORK}/BLADE.FLV "${recipe}HEADER ${WORK}/BLADE.PDF\n")
file(WRITE ${WORK}/BLADE.PDF "Sorvi blade\n\n<PART>\n")
file(REMOVE ${WORK}/BLADE.CSV)
file(CREATE_LINK BLADE.TPL ${WORK}/BLADE.CSV SYMBOLIC)
file(SHA256 ${WORK}/BLADE.TPL template)
run_kept(${WORK}/BLADE.RPT ${WORK}/BLADE.PDF "the header file" "error 10981")
require_results_written()
string(FIND "${err}" "\"${WORK}/BLADE.CSV\" is not written: it would replace the page template ${WORK}/BLADE.TPL," at)
file(SHA256 ${WORK}/BLADE.TPL after)
if(at EQUAL -1 OR NOT template STREQUAL after)
  message(FATAL_ERROR "the page template was not kept")
endif()
file(REMOVE ${WORK}/BLADE.CSV ${WORK}/BLADE.PDF)
file(WRITE ${WORK}/BLADE.FLV "${recipe}")

# The recipe named like the lot statistics file beside the nominal file: the lot's file
# is refused as any other result (exit 1), not read as the recipe.
file(READ ${SAMPLES}/BLADE.TOL tol)
string(REPLACE "UNITS MM\n" "MIRVANE\nUNITS MM\n" lot_tol "${tol}")
file(WRITE ${WORK}/BLADE.TOL "${lot_tol}")
string(REPLACE "FLAVOR BLADE.FLV" "FLAVOR SAMPLE-BLADE_L001.STAT" lot "${analysis}")
string(REPLACE "NOMINAL BLADE.MTH\n" "NOMINAL ${WORK}/BLADE.MTH\n" lot "${lot}")
string(REPLACE "TEXT LOTID = L001\n"
  "TEXT LOTID = L001\nTEXT LOTSEQ = 3\nTEXT LOTTOTAL = 40\nTEXT LOTSIZE = 5\n" lot "${lot}")
file(WRITE ${WORK}/BLADE.RPT "${lot}")
file(RENAME ${WORK}/BLADE.FLV ${WORK}/SAMPLE-BLADE_L001.STAT)
run_kept(${WORK}/BLADE.RPT ${WORK}/SAMPLE-BLADE_L001.STAT "the recipe" "warning 10981")
require_results_written()
file(RENAME ${WORK}/SAMPLE-BLADE_L001.STAT ${WORK}/BLADE.FLV)
file(WRITE ${WORK}/BLADE.TOL "${tol}")

# The tolerance file a TE card converts into (TOLERANCE CARD.TE: CARD.TOL beside it) is
# refused when it would replace an input, by name, through a link or as another name of
# the same file: the analysis stops at its TOLERANCE line, before anything is written.
# A card of one section that converts (the run would stop later: 1 section, not 6).
string(JOIN "\n" te_card
  "SAMPLE BLADE CARD"
  "HUB       TIP       HUB          12.5000    1.0000    3    0"
  "    1.0000    2.0000    3.0000    4.0000    5.0000    0.0200    0.0300"
  "    1    0    0.0100    0.0200"
  "HUB           0.0020    0.0050    0.0080   -0.0020    0.0030   -0.0025    0.0035"
  "    0.0110    0.0210    0.0310    0.0410    0.3000    0.3200    1.6000    1.6200"
  "  10  0     12  0      -0.0050    0.0050"
  "")
file(WRITE ${WORK}/CARD.TE "${te_card}")
string(REPLACE "TOLERANCE BLADE.TOL" "TOLERANCE ${WORK}/CARD.TE" carded "${analysis}")
file(WRITE ${WORK}/CARD.TOL "${carded}")
run_kept(${WORK}/CARD.TOL ${WORK}/CARD.TOL "the analysis file" "error 10145")
file(WRITE ${WORK}/CARD.TOL "${recipe}")
string(REPLACE "FLAVOR BLADE.FLV" "FLAVOR ${WORK}/CARD.TOL" flavored "${carded}")
file(WRITE ${WORK}/BLADE.RPT "${flavored}")
run_kept(${WORK}/BLADE.RPT ${WORK}/CARD.TOL "the recipe" "error 10145")
file(WRITE ${WORK}/CARD.TOL "Sorvi blade\n\n<PART>\n")
file(WRITE ${WORK}/BLADE.FLV "${recipe}HEADER ${WORK}/CARD.TOL\n")
file(WRITE ${WORK}/BLADE.RPT "${carded}")
run_kept(${WORK}/BLADE.RPT ${WORK}/CARD.TOL "the header file" "error 10145")
file(WRITE ${WORK}/BLADE.FLV "${recipe}")
file(REMOVE ${WORK}/CARD.TOL)
file(CREATE_LINK BLADE.RPT ${WORK}/CARD.TOL SYMBOLIC)
run_kept(${WORK}/BLADE.RPT ${WORK}/BLADE.RPT "the analysis file" "error 10145" ${WORK}/CARD.TOL)
file(REMOVE ${WORK}/CARD.TOL)
file(CREATE_LINK ${WORK}/BLADE.FLV ${WORK}/CARD.TOL)
run_kept(${WORK}/BLADE.RPT ${WORK}/BLADE.FLV "the recipe" "error 10145" ${WORK}/CARD.TOL)
file(REMOVE ${WORK}/CARD.TOL)
file(MAKE_DIRECTORY ${WORK}/sub)
string(REPLACE "${WORK}/CARD.TE" "${WORK}/sub/../CARD.TE" spelled "${carded}")
file(WRITE ${WORK}/CARD.TOL "${spelled}")
run_kept(${WORK}/CARD.TOL ${WORK}/CARD.TOL "the analysis file" "error 10145" ${WORK}/sub/../CARD.TOL)
# A CARD.TOL that is the card itself: the card is kept.
file(REMOVE ${WORK}/CARD.TOL)
file(CREATE_LINK CARD.TE ${WORK}/CARD.TOL SYMBOLIC)
file(SHA256 ${WORK}/CARD.TE card)
execute_process(COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("TE card as its own tolerance file: ${rc}\n${out}${err}")
file(SHA256 ${WORK}/CARD.TE after)
string(FIND "${err}" "error 10145: " at1)
string(FIND "${err}" "The TE card \"${WORK}/CARD.TE\" is not converted: its tolerance file \"${WORK}/CARD.TOL\" is the TE card itself" at2)
if(NOT rc EQUAL 1 OR at1 EQUAL -1 OR at2 EQUAL -1 OR NOT card STREQUAL after)
  message(FATAL_ERROR "the TE card was not kept as its own tolerance file")
endif()
# Names as written are looked for beside the analysis file first, whatever the working
# folder: run from another folder, a CARD.TOL that is a link to the nominal file named
# there is refused too.
file(REMOVE ${WORK}/CARD.TOL)
file(CREATE_LINK BLADE.NOM ${WORK}/CARD.TOL SYMBOLIC)
string(REPLACE "NOMINAL BLADE.MTH" "NOMINAL BLADE.NOM" relative "${analysis}")
string(REPLACE "TOLERANCE BLADE.TOL" "TOLERANCE CARD.TE" relative "${relative}")
file(WRITE ${WORK}/BLADE.RPT "${relative}")
set(kept_cwd ${WORK}/sub)
run_kept(${WORK}/BLADE.RPT ${WORK}/BLADE.NOM "the nominal file" "error 10145" ${WORK}/CARD.TOL)
unset(kept_cwd)
# The analysis file's own HEADER line comes after its TOLERANCE line: its header file is
# an input all the same.
file(REMOVE ${WORK}/CARD.TOL)
file(WRITE ${WORK}/CARD.TOL "Sorvi blade\n\n<PART>\n")
string(REPLACE "\nRADIUS 0.5\n" "\nRADIUS 0.5\nHEADER ${WORK}/CARD.TOL\n" headed "${carded}")
file(WRITE ${WORK}/BLADE.RPT "${headed}")
run_kept(${WORK}/BLADE.RPT ${WORK}/CARD.TOL "the header file" "error 10145")
file(REMOVE ${WORK}/CARD.TOL ${WORK}/CARD.TE)
file(WRITE ${WORK}/BLADE.RPT "${analysis}")

# The lot statistics file is an input of the run: a STAT file that is a link to the CSV
# table keeps the lot's serials; the CSV table is refused (exit 1).
file(WRITE ${WORK}/BLADE.TOL "${lot_tol}")
string(REPLACE "NOMINAL BLADE.MTH\n" "NOMINAL ${WORK}/BLADE.MTH\n" lot "${analysis}")
string(REPLACE "TEXT LOTID = L001\n"
  "TEXT LOTID = L001\nTEXT LOTSEQ = 3\nTEXT LOTTOTAL = 40\nTEXT LOTSIZE = 5\n" lot "${lot}")
file(WRITE ${WORK}/BLADE.RPT "${lot}")
file(REMOVE ${WORK}/BLADE.CSV)
file(CREATE_LINK BLADE.CSV ${WORK}/SAMPLE-BLADE_L001.STAT SYMBOLIC)
execute_process(COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("STAT file a link to the CSV table: ${rc}\n${out}${err}")
file(READ ${WORK}/SAMPLE-BLADE_L001.STAT stat)
string(FIND "${err}" "warning 10981: The result file \"${WORK}/BLADE.CSV\" is not written: it would replace the lot statistics file ${WORK}/SAMPLE-BLADE_L001.STAT," at)
if(NOT rc EQUAL 1 OR at EQUAL -1 OR NOT stat MATCHES "\nSAMPLE-BLADE\n\n    6    1 .*\n   1  L001.003\n")
  message(FATAL_ERROR "the lot statistics file was not kept:\n${stat}")
endif()
require_results_written()
file(REMOVE ${WORK}/SAMPLE-BLADE_L001.STAT ${WORK}/BLADE.CSV)
file(WRITE ${WORK}/BLADE.TOL "${tol}")
file(WRITE ${WORK}/BLADE.RPT "${analysis}")

# The analysis file named like the math file its NOMINAL line converts into: the
# analysis stops before anything is written.
file(REMOVE ${WORK}/BLADE.MTH ${WORK}/BLADE.CMM)
string(REPLACE "NOMINAL BLADE.MTH" "NOMINAL BLADE.NOM" converting "${analysis}")
file(WRITE ${WORK}/BLADE.MTH "${converting}")
run_kept(${WORK}/BLADE.MTH ${WORK}/BLADE.MTH "the analysis file" "error 10092")
if(EXISTS ${WORK}/BLADE.CMM)
  message(FATAL_ERROR "a result file was written after the conversion was refused")
endif()
