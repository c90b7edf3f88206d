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
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc OUTPUT_QUIET)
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
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${run} WORKING_DIRECTORY ${cwd}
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
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}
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
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}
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

# --- Every file the run reads, against every kind of write ---------------------------
# The run knows each file it reads however a write reaches it: by the same name, through a
# symbolic or a hard link, under another spelling, and with the run started in another
# folder (names in the analysis file are relative: found beside it). Each kind of write
# asks: the TE conversion (CARD.TOL) and the NOMINAL conversion (N.MTH) of the read, the
# result files and the report PDF, the lot statistics file, the settings write, and the
# conversions run on their own. Each row checks the message naming the file refused and
# the input, the exit status 1, and the input byte for byte.
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc OUTPUT_QUIET)
file(MAKE_DIRECTORY ${WORK}/inputs)
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${INPUTS} ${WORK}/inputs RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the sample or the UA and REV inputs could not be made (${rc}, ${rc2})")
endif()
file(WRITE ${WORK}/BLADE.RPT "${analysis}")
file(WRITE ${WORK}/BLADE.FLV "${recipe}")
file(WRITE ${WORK}/BLADE.TOL "${tol}")
file(WRITE ${WORK}/CARD.TE "${te_card}")
file(COPY ${SAMPLES}/BLADE.NOM DESTINATION ${WORK})
file(COPY_FILE ${SAMPLES}/BLADE.NOM ${WORK}/N.NOM)
file(WRITE ${WORK}/HDR.HDR "Sorvi blade\n\n<PART>\n")
file(WRITE ${WORK}/DIST.TXT "stations\n10\n1 0.0\n2 0.1\n3 0.2\n4 0.3\n5 0.4\n6 0.5\n7 0.6\n8 0.7\n9 0.8\n10 0.9\n")
file(WRITE ${WORK}/BLADE.VTL "SECTION NONE 1 1\n0 0\n1 1\n")
file(WRITE ${WORK}/blade_hub.tpl "HEADER 0 100 0 10\n")
file(WRITE ${WORK}/SAMPLE-BLADE_L001.STAT "the lot's serials\n")
file(WRITE ${WORK}/S.INI "[Sorvi]\nAutoPDF=1\n")
file(MAKE_DIRECTORY ${WORK}/sub)

# sorvi-batch ARGS in CWD (WORK) with the settings file SETTINGS (WORK/S.INI), the program
# PROGRAM (BATCH) and the temporary folder TMP (as the environment has it): exit status
# STATUS (1), every KEPT file as before, standard error holding every SAYS text and
# standard output "written: F" for every WRITES file.
function(kept)
  cmake_parse_arguments(K "" "CWD;SETTINGS;STATUS;PROGRAM;TMP" "ARGS;KEPT;SAYS;WRITES" ${ARGN})
  if(NOT K_CWD)
    set(K_CWD ${WORK})
  endif()
  if(NOT K_SETTINGS)
    set(K_SETTINGS ${WORK}/S.INI)
  endif()
  if(NOT DEFINED K_STATUS)
    set(K_STATUS 1)
  endif()
  if(NOT K_PROGRAM)
    set(K_PROGRAM ${BATCH})
  endif()
  set(before "")
  foreach(f ${K_KEPT})
    file(SHA256 ${f} h)
    list(APPEND before ${h})
  endforeach()
  set(settings $ENV{SORVI_SETTINGS})
  set(tmp $ENV{TMPDIR})
  set(ENV{SORVI_SETTINGS} ${K_SETTINGS})
  if(K_TMP)
    set(ENV{TMPDIR} ${K_TMP})
  endif()
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${K_PROGRAM} ${K_ARGS} WORKING_DIRECTORY ${K_CWD}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ENV{SORVI_SETTINGS} ${settings})
  set(ENV{TMPDIR} ${tmp})
  message("${K_ARGS} (in ${K_CWD}, settings ${K_SETTINGS}, ${K_PROGRAM}): ${rc}\n${out}${err}")
  if(NOT rc EQUAL K_STATUS)
    message(FATAL_ERROR "expected exit status ${K_STATUS}, got ${rc}")
  endif()
  set(after "")
  foreach(f ${K_KEPT})
    file(SHA256 ${f} h)
    list(APPEND after ${h})
  endforeach()
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "an input was replaced: ${K_KEPT}")
  endif()
  foreach(expected ${K_SAYS})
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "standard error does not hold: ${expected}")
    endif()
  endforeach()
  foreach(written ${K_WRITES})
    string(FIND "${out}" "written: ${written}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "standard output does not say written: ${written}")
    endif()
  endforeach()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The sample's analysis with its TOLERANCE line naming the card, and the lines given
# after its RADIUS line; written as WORK/name.
function(write_analysis name tolerance lines)
  string(REPLACE "TOLERANCE BLADE.TOL" "TOLERANCE ${tolerance}" text "${analysis}")
  string(REPLACE "\nRADIUS 0.5\n" "\nRADIUS 0.5\n${lines}" text "${text}")
  foreach(pair ${ARGN})
    string(REPLACE "=>" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  file(WRITE ${WORK}/${name} "${text}")
endfunction()

# CARD.TOL made as kind ("link" symbolic, "hard" hard link, "copy" a copy) of file.
function(card_tol kind file)
  file(REMOVE ${WORK}/CARD.TOL)
  if(kind STREQUAL "link")
    file(CREATE_LINK ${file} ${WORK}/CARD.TOL SYMBOLIC)
  elseif(kind STREQUAL "hard")
    file(CREATE_LINK ${WORK}/${file} ${WORK}/CARD.TOL)
  else()
    file(COPY_FILE ${WORK}/${file} ${WORK}/CARD.TOL)
  endif()
endfunction()

# The TE conversion: T.RPT's card converts into CARD.TOL, which would replace the input.
# input: the file kept; replaced: how the message names it; the rest: kept()'s options.
function(te_kept input replaced)
  kept(ARGS ${WORK}/T.RPT KEPT ${input}
       SAYS "error 10145: " "\"${WORK}/CARD.TOL\" is not written: it would replace ${replaced}, an input" ${ARGN})
endfunction()

# The analysis file, a hard link; and named CARD.TOL, run from another folder.
write_analysis(T.RPT CARD.TE "")
card_tol(hard T.RPT)
te_kept(${WORK}/T.RPT "the analysis file ${WORK}/T.RPT")
file(REMOVE ${WORK}/CARD.TOL)
write_analysis(CARD.TOL CARD.TE "")
kept(ARGS ${WORK}/CARD.TOL CWD ${WORK}/sub KEPT ${WORK}/CARD.TOL SAYS
     "\"${WORK}/CARD.TOL\" is not written: it would replace the analysis file ${WORK}/CARD.TOL, an input")
# The recipe: a symbolic link; under another spelling; named bare, from another folder.
card_tol(link BLADE.FLV)
te_kept(${WORK}/BLADE.FLV "the recipe ${WORK}/BLADE.FLV")
card_tol(copy BLADE.FLV)
write_analysis(T.RPT CARD.TE "" "FLAVOR BLADE.FLV=>FLAVOR sub/../CARD.TOL")
te_kept(${WORK}/CARD.TOL "the recipe ${WORK}/sub/../CARD.TOL")
write_analysis(T.RPT CARD.TE "" "FLAVOR BLADE.FLV=>FLAVOR CARD.TOL")
te_kept(${WORK}/CARD.TOL "the recipe ${WORK}/CARD.TOL" CWD ${WORK}/sub)
# The header file of the analysis file's HEADER line: a symbolic link, a hard link,
# another spelling, and named bare with the run in another folder (found beside the
# analysis file, as the report finds it).
write_analysis(T.RPT CARD.TE "HEADER HDR.HDR\n")
card_tol(link HDR.HDR)
te_kept(${WORK}/HDR.HDR "the header file ${WORK}/HDR.HDR")
card_tol(hard HDR.HDR)
te_kept(${WORK}/HDR.HDR "the header file ${WORK}/HDR.HDR" CWD ${WORK}/sub)
card_tol(copy HDR.HDR)
write_analysis(T.RPT CARD.TE "HEADER sub/../CARD.TOL\n")
te_kept(${WORK}/CARD.TOL "the header file ${WORK}/sub/../CARD.TOL")
write_analysis(T.RPT CARD.TE "HEADER CARD.TOL\n")
te_kept(${WORK}/CARD.TOL "the header file ${WORK}/CARD.TOL" CWD ${WORK}/sub)
# The nominal file: by name, under another spelling, a hard link.
card_tol(copy BLADE.NOM)
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL CARD.TOL")
te_kept(${WORK}/CARD.TOL "the nominal file ${WORK}/CARD.TOL")
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL sub/../CARD.TOL")
te_kept(${WORK}/CARD.TOL "the nominal file ${WORK}/sub/../CARD.TOL")
card_tol(hard N.NOM)
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
te_kept(${WORK}/N.NOM "the nominal file ${WORK}/N.NOM")
# The math file: read as named, or made by the NOMINAL line's conversion and then read
# (there already); a symbolic link, a hard link, under another spelling, from another folder.
card_tol(link BLADE.MTH)
write_analysis(T.RPT CARD.TE "")
te_kept(${WORK}/BLADE.MTH "the math file ${WORK}/BLADE.MTH")
te_kept(${WORK}/BLADE.MTH "the math file ${WORK}/BLADE.MTH" CWD ${WORK}/sub)
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL sub/../BLADE.MTH")
te_kept(${WORK}/BLADE.MTH "the math file ${WORK}/sub/../BLADE.MTH")
card_tol(hard BLADE.MTH)
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL BLADE.NOM")
te_kept(${WORK}/BLADE.MTH "the math file ${WORK}/BLADE.MTH")
# The TE card itself through a hard link: the card is kept.
card_tol(hard CARD.TE)
write_analysis(T.RPT CARD.TE "")
kept(ARGS ${WORK}/T.RPT KEPT ${WORK}/CARD.TE SAYS "error 10145: "
     "The TE card \"${WORK}/CARD.TE\" is not converted: its tolerance file \"${WORK}/CARD.TOL\" is the TE card itself")
# The page templates beside the nominal file as found (the recipe asks for the report
# mode TEMPLATE, or only the analysis file does): the common one and a section's own
# (in another case) through links, a hard link, from another folder, under another
# spelling of the nominal file.
card_tol(link BLADE.TPL)
te_kept(${WORK}/BLADE.TPL "the page template ${WORK}/BLADE.TPL" CWD ${WORK}/sub)
card_tol(link blade_hub.tpl)
te_kept(${WORK}/blade_hub.tpl "the page template ${WORK}/blade_hub.tpl")
card_tol(hard BLADE.TPL)
te_kept(${WORK}/BLADE.TPL "the page template ${WORK}/BLADE.TPL")
card_tol(link BLADE.TPL)
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL sub/../BLADE.MTH")
te_kept(${WORK}/BLADE.TPL "the page template ${WORK}/sub/../BLADE.TPL")
string(REPLACE "AUTOPLOT TEMPLATE\n" "" plain "${recipe}")
file(WRITE ${WORK}/PLAIN.FLV "${plain}")
write_analysis(T.RPT CARD.TE "AUTOPLOT TEMPLATE\n" "FLAVOR BLADE.FLV=>FLAVOR PLAIN.FLV")
te_kept(${WORK}/BLADE.TPL "the page template ${WORK}/BLADE.TPL")
# The distribution file of SAVEAVG DIST: by name, a symbolic and a hard link, under
# another spelling, named bare from another folder.
card_tol(copy DIST.TXT)
write_analysis(T.RPT CARD.TE "SAVEAVG DIST CARD.TOL\n")
te_kept(${WORK}/CARD.TOL "the distribution file ${WORK}/CARD.TOL")
te_kept(${WORK}/CARD.TOL "the distribution file ${WORK}/CARD.TOL" CWD ${WORK}/sub)
write_analysis(T.RPT CARD.TE "SAVEAVG DIST sub/../CARD.TOL\n")
te_kept(${WORK}/CARD.TOL "the distribution file ${WORK}/sub/../CARD.TOL")
write_analysis(T.RPT CARD.TE "SAVEAVG DIST DIST.TXT\n")
card_tol(link DIST.TXT)
te_kept(${WORK}/DIST.TXT "the distribution file ${WORK}/DIST.TXT")
card_tol(hard DIST.TXT)
te_kept(${WORK}/DIST.TXT "the distribution file ${WORK}/DIST.TXT")
# The form-zone side file beside the nominal file: a symbolic link from another folder,
# a hard link, and under another spelling of the nominal file.
write_analysis(T.RPT CARD.TE "")
card_tol(link BLADE.VTL)
te_kept(${WORK}/BLADE.VTL "the form-zone side file ${WORK}/BLADE.VTL" CWD ${WORK}/sub)
card_tol(hard BLADE.VTL)
te_kept(${WORK}/BLADE.VTL "the form-zone side file ${WORK}/BLADE.VTL")
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL sub/../BLADE.MTH")
te_kept(${WORK}/BLADE.VTL "the form-zone side file ${WORK}/sub/../BLADE.VTL")
# The settings file: by name, under another spelling, named from another folder, a
# symbolic and a hard link.
write_analysis(T.RPT CARD.TE "")
card_tol(copy S.INI)
te_kept(${WORK}/CARD.TOL "the settings file ${WORK}/CARD.TOL" SETTINGS ${WORK}/CARD.TOL)
te_kept(${WORK}/CARD.TOL "the settings file ${WORK}/sub/../CARD.TOL" SETTINGS ${WORK}/sub/../CARD.TOL)
te_kept(${WORK}/CARD.TOL "the settings file ../CARD.TOL" SETTINGS ../CARD.TOL CWD ${WORK}/sub)
card_tol(link S.INI)
te_kept(${WORK}/S.INI "the settings file ${WORK}/S.INI")
card_tol(hard S.INI)
te_kept(${WORK}/S.INI "the settings file ${WORK}/S.INI")
# The lot statistics file beside the nominal file (the sample's LOTID L001): a symbolic
# link from another folder, a hard link, under another spelling of the nominal file.
card_tol(link SAMPLE-BLADE_L001.STAT)
te_kept(${WORK}/SAMPLE-BLADE_L001.STAT "the lot statistics file ${WORK}/SAMPLE-BLADE_L001.STAT" CWD ${WORK}/sub)
card_tol(hard SAMPLE-BLADE_L001.STAT)
te_kept(${WORK}/SAMPLE-BLADE_L001.STAT "the lot statistics file ${WORK}/SAMPLE-BLADE_L001.STAT")
write_analysis(T.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL sub/../BLADE.MTH")
te_kept(${WORK}/SAMPLE-BLADE_L001.STAT "the lot statistics file ${WORK}/sub/../SAMPLE-BLADE_L001.STAT")
file(REMOVE ${WORK}/CARD.TOL)

# The NOMINAL line's conversion (N.NOM into N.MTH; U.UA first into U.NOM) stops before it
# writes anything when its file would replace an input.
function(nominal_kept output input replaced)
  kept(ARGS ${WORK}/M.RPT KEPT ${input}
       SAYS "error 10092: " "\"${output}\" is not written: it would replace ${replaced}, an input" ${ARGN})
endfunction()
file(REMOVE ${WORK}/N.MTH)
file(COPY_FILE ${WORK}/HDR.HDR ${WORK}/N.MTH)
write_analysis(M.RPT BLADE.TOL "HEADER N.MTH\n" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
nominal_kept(${WORK}/N.MTH ${WORK}/N.MTH "the header file ${WORK}/N.MTH")
file(WRITE ${WORK}/U.UA "TITLE: a blade\n")
file(COPY_FILE ${WORK}/HDR.HDR ${WORK}/U.NOM)
write_analysis(M.RPT BLADE.TOL "HEADER U.NOM\n" "NOMINAL BLADE.MTH=>NOMINAL U.UA")
nominal_kept(${WORK}/U.NOM ${WORK}/U.NOM "the header file ${WORK}/U.NOM")
write_analysis(M.RPT BLADE.TOL "" "NOMINAL BLADE.MTH=>NOMINAL sub/../N.NOM" "FLAVOR BLADE.FLV=>FLAVOR N.MTH")
file(REMOVE ${WORK}/N.MTH)
file(COPY_FILE ${WORK}/BLADE.FLV ${WORK}/N.MTH)
nominal_kept(${WORK}/sub/../N.MTH ${WORK}/N.MTH "the recipe ${WORK}/N.MTH")
file(REMOVE ${WORK}/N.MTH)
file(COPY_FILE ${WORK}/BLADE.TPL ${WORK}/N.TPL)
file(CREATE_LINK N.TPL ${WORK}/N.MTH SYMBOLIC)
write_analysis(M.RPT BLADE.TOL "" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
nominal_kept(${WORK}/N.MTH ${WORK}/N.TPL "the page template ${WORK}/N.TPL" CWD ${WORK}/sub)
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK ${WORK}/SAMPLE-BLADE_L001.STAT ${WORK}/N.MTH)
nominal_kept(${WORK}/N.MTH ${WORK}/SAMPLE-BLADE_L001.STAT "the lot statistics file ${WORK}/SAMPLE-BLADE_L001.STAT")
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK CARD.TE ${WORK}/N.MTH SYMBOLIC)
write_analysis(M.RPT CARD.TE "" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
nominal_kept(${WORK}/N.MTH ${WORK}/CARD.TE "the TE card ${WORK}/CARD.TE")
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK ${WORK}/BLADE.TOL ${WORK}/N.MTH)
write_analysis(M.RPT BLADE.TOL "" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
nominal_kept(${WORK}/N.MTH ${WORK}/BLADE.TOL "the tolerance file ${WORK}/BLADE.TOL")
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK S.INI ${WORK}/N.MTH SYMBOLIC)
nominal_kept(${WORK}/N.MTH ${WORK}/S.INI "the settings file ${WORK}/S.INI")
file(REMOVE ${WORK}/N.MTH)
file(WRITE ${WORK}/N.VTL "SECTION NONE 1 1\n0 0\n1 1\n")
file(CREATE_LINK ${WORK}/N.VTL ${WORK}/N.MTH)
nominal_kept(${WORK}/N.MTH ${WORK}/N.VTL "the form-zone side file ${WORK}/N.VTL")
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK DIST.TXT ${WORK}/N.MTH SYMBOLIC)
write_analysis(M.RPT BLADE.TOL "SAVEAVG DIST DIST.TXT\n" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
nominal_kept(${WORK}/N.MTH ${WORK}/DIST.TXT "the distribution file ${WORK}/DIST.TXT")
file(REMOVE ${WORK}/N.MTH)
file(CREATE_LINK N.NOM ${WORK}/N.MTH SYMBOLIC)
write_analysis(M.RPT BLADE.TOL "" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
kept(ARGS ${WORK}/M.RPT KEPT ${WORK}/N.NOM SAYS "error 10092: "
     "The output file \"${WORK}/N.MTH\" is the file being converted")
file(REMOVE ${WORK}/N.MTH ${WORK}/N.VTL ${WORK}/N.TPL ${WORK}/U.NOM)

# The result files and the report PDF: one run refuses several, each a link to another
# input, and writes the rest. A TE card of the six sections converts into C6.TOL.
string(CONCAT c6_card "SAMPLE BLADE CARD\nHUB       TIP       HUB          12.5000    1.0000    3    0\n"
  "    1.0000    2.0000    3.0000    4.0000    5.0000    0.0200    0.0300\n    6    0    0.0100    0.0200\n")
foreach(section HUB S20 MID S70 S90 TIP)
  string(SUBSTRING "${section}        " 0 8 name)
  string(APPEND c6_card "${name}      0.0020    0.0050    0.0080   -0.0020    0.0030   -0.0025    0.0035\n"
    "    0.0110    0.0210    0.0310    0.0410    0.3000    0.3200    1.6000    1.6200\n"
    "  10  0     12  0      -0.0050    0.0050\n")
endforeach()
file(WRITE ${WORK}/C6.TE "${c6_card}")
function(results_kept)
  cmake_parse_arguments(R "" "" "LINKS" ${ARGN})
  set(kept_files "")
  set(says "")
  foreach(row ${R_LINKS})
    string(REPLACE "=>" ";" row "${row}")
    list(GET row 0 ext)
    list(GET row 1 how)
    list(GET row 2 input)
    list(GET row 3 replaced)
    file(REMOVE ${WORK}/R.${ext})
    if(how STREQUAL "link")
      file(CREATE_LINK ${input} ${WORK}/R.${ext} SYMBOLIC)
    else()
      file(CREATE_LINK ${input} ${WORK}/R.${ext})
    endif()
    list(APPEND kept_files ${input})
    list(APPEND says "10981: The result file \"${WORK}/R.${ext}\" is not written: it would replace ${replaced}, an input")
  endforeach()
  kept(KEPT ${kept_files} SAYS ${says} ${R_UNPARSED_ARGUMENTS})
  foreach(row ${R_LINKS})
    string(REPLACE "=>" ";" row "${row}")
    list(GET row 0 ext)
    file(REMOVE ${WORK}/R.${ext})
  endforeach()
  string(FIND "${out}" "written: ${WORK}/R.CMM" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the other result files were not written")
  endif()
endfunction()
write_analysis(R.RPT C6.TE "HEADER HDR.HDR\nSAVEAVG DIST DIST.TXT\n")
results_kept(ARGS ${WORK}/R.RPT LINKS
  "CSV=>link=>${WORK}/HDR.HDR=>the header file ${WORK}/HDR.HDR"
  "MCL=>link=>${WORK}/BLADE.VTL=>the form-zone side file ${WORK}/BLADE.VTL"
  "BFT=>link=>${WORK}/C6.TE=>the TE card ${WORK}/C6.TE"
  "AVG=>link=>${WORK}/DIST.TXT=>the distribution file ${WORK}/DIST.TXT"
  "PDF=>link=>${WORK}/blade_hub.tpl=>the page template ${WORK}/blade_hub.tpl")
write_analysis(R.RPT BLADE.TOL "HEADER HDR.HDR\nSAVEAVG DIST DIST.TXT\n")
results_kept(ARGS ${WORK}/R.RPT CWD ${WORK}/sub LINKS
  "CSV=>hard=>${WORK}/SAMPLE-BLADE_L001.STAT=>the lot statistics file ${WORK}/SAMPLE-BLADE_L001.STAT"
  "MCL=>hard=>${WORK}/BLADE.MTH=>the math file ${WORK}/BLADE.MTH"
  "BFT=>hard=>${WORK}/BLADE.FLV=>the recipe ${WORK}/BLADE.FLV"
  "AVG=>hard=>${WORK}/BLADE.TOL=>the tolerance file ${WORK}/BLADE.TOL"
  "PDF=>hard=>${WORK}/S.INI=>the settings file ${WORK}/S.INI")
file(REMOVE ${WORK}/R.CSV ${WORK}/R.PDF ${WORK}/R.AVG)
file(COPY_FILE ${WORK}/HDR.HDR ${WORK}/R.CSV)
file(COPY_FILE ${WORK}/BLADE.FLV ${WORK}/R.PDF)
file(COPY_FILE ${WORK}/DIST.TXT ${WORK}/R.AVG)
file(COPY_FILE ${WORK}/S.INI ${WORK}/R.MCL)
write_analysis(R.RPT BLADE.TOL "HEADER sub/../R.CSV\nSAVEAVG DIST sub/../R.AVG\n" "FLAVOR BLADE.FLV=>FLAVOR sub/../R.PDF")
kept(ARGS ${WORK}/R.RPT SETTINGS ${WORK}/sub/../R.MCL
     KEPT ${WORK}/R.CSV ${WORK}/R.PDF ${WORK}/R.AVG ${WORK}/R.MCL
     SAYS "\"${WORK}/R.CSV\" is not written: it would replace the header file ${WORK}/sub/../R.CSV, an input"
          "\"${WORK}/R.PDF\" is not written: it would replace the recipe ${WORK}/sub/../R.PDF, an input"
          "\"${WORK}/R.AVG\" is not written: it would replace the distribution file ${WORK}/sub/../R.AVG, an input"
          "\"${WORK}/R.MCL\" is not written: it would replace the settings file ${WORK}/sub/../R.MCL, an input")
file(REMOVE ${WORK}/R.CSV ${WORK}/R.PDF ${WORK}/R.AVG ${WORK}/R.MCL)

# The lot statistics file (a MIRVANE tolerance file, the four lot texts) that would
# replace an input: a symbolic link, a hard link from another folder, under another
# spelling of the nominal file. The other result files are written (no report: the PDF
# was asked above).
file(WRITE ${WORK}/LOT.TOL "${lot_tol}")
set(lot_lines "TEXT LOTSEQ = 3\nTEXT LOTTOTAL = 40\nTEXT LOTSIZE = 5\nHEADER HDR.HDR\nSAVEAVG DIST DIST.TXT\n"
    "AUTOPLOT OFF\nAUTOPRINT OFF\n")
string(CONCAT lot_lines ${lot_lines})
write_analysis(L.RPT LOT.TOL "${lot_lines}")
file(REMOVE ${WORK}/SAMPLE-BLADE_L001.STAT)
foreach(row "link=>HDR.HDR=>the header file ${WORK}/HDR.HDR=>${WORK}"
            "hard=>BLADE.VTL=>the form-zone side file ${WORK}/BLADE.VTL=>${WORK}/sub")
  string(REPLACE "=>" ";" row "${row}")
  list(GET row 0 how)
  list(GET row 1 input)
  list(GET row 2 replaced)
  list(GET row 3 cwd)
  file(REMOVE ${WORK}/SAMPLE-BLADE_L001.STAT)
  if(how STREQUAL "link")
    file(CREATE_LINK ${input} ${WORK}/SAMPLE-BLADE_L001.STAT SYMBOLIC)
  else()
    file(CREATE_LINK ${WORK}/${input} ${WORK}/SAMPLE-BLADE_L001.STAT)
  endif()
  kept(ARGS ${WORK}/L.RPT CWD ${cwd} KEPT ${WORK}/${input}
       SAYS "warning 10981: The result file \"${WORK}/SAMPLE-BLADE_L001.STAT\" is not written: it would replace ${replaced}, an input")
  string(FIND "${out}" "written: ${WORK}/L.CMM" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the other result files were not written")
  endif()
endforeach()
file(REMOVE ${WORK}/SAMPLE-BLADE_L001.STAT)
file(CREATE_LINK DIST.TXT ${WORK}/SAMPLE-BLADE_L001.STAT SYMBOLIC)
write_analysis(L.RPT LOT.TOL "${lot_lines}" "NOMINAL BLADE.MTH=>NOMINAL sub/../BLADE.MTH")
kept(ARGS ${WORK}/L.RPT KEPT ${WORK}/DIST.TXT
     SAYS "\"${WORK}/sub/../SAMPLE-BLADE_L001.STAT\" is not written: it would replace the distribution file ${WORK}/DIST.TXT, an input")
file(REMOVE ${WORK}/SAMPLE-BLADE_L001.STAT)
file(WRITE ${WORK}/SAMPLE-BLADE_L001.STAT "the lot's serials\n")

# The settings write after the NOMINAL line's conversion (the setting MathFile): a
# settings file that is another input is left as it is, said, exit 1 (the run then stops
# at the card's one section). A symbolic link to the header file, the nominal file by
# name, a hard link to the recipe from another folder.
write_analysis(W.RPT CARD.TE "HEADER HDR.HDR\n" "NOMINAL BLADE.MTH=>NOMINAL N.NOM")
file(CREATE_LINK HDR.HDR ${WORK}/SL.INI SYMBOLIC)
file(CREATE_LINK ${WORK}/BLADE.FLV ${WORK}/SH.INI)
foreach(row "${WORK}/SL.INI=>the header file ${WORK}/HDR.HDR=>${WORK}/HDR.HDR=>${WORK}"
            "${WORK}/N.NOM=>the nominal file ${WORK}/N.NOM=>${WORK}/N.NOM=>${WORK}"
            "${WORK}/SH.INI=>the recipe ${WORK}/BLADE.FLV=>${WORK}/BLADE.FLV=>${WORK}/sub")
  string(REPLACE "=>" ";" row "${row}")
  list(GET row 0 settings)
  list(GET row 1 replaced)
  list(GET row 2 input)
  list(GET row 3 cwd)
  kept(ARGS ${WORK}/W.RPT SETTINGS ${settings} CWD ${cwd} KEPT ${input}
       SAYS "warning 11191: The settings file \"${settings}\" is left as it is: noting the setting MathFile in it would replace ${replaced},")
endforeach()
file(REMOVE ${WORK}/SL.INI ${WORK}/SH.INI ${WORK}/N.MTH ${WORK}/CARD.TOL)

# The conversions run on their own: a UA file into the nominal file beside it (a link
# to it, a hard link, named from another folder, under another spelling), a REV file
# whose math file is itself or a link to it, or whose nominal file links to the settings
# file, a nominal file with and without a math file named that is the settings file.
file(COPY_FILE ${WORK}/inputs/BLADE.UA ${WORK}/X.UA)
file(COPY_FILE ${WORK}/inputs/BLADE.REV ${WORK}/X.REV)
set(conversion "is not written: it would replace")
file(CREATE_LINK X.UA ${WORK}/X.NOM SYMBOLIC)
kept(ARGS ${WORK}/X.UA KEPT ${WORK}/X.UA SAYS "\"${WORK}/X.NOM\" ${conversion} the nominal file ${WORK}/X.UA, an input of the conversion")
kept(ARGS ../X.UA CWD ${WORK}/sub KEPT ${WORK}/X.UA SAYS "\"../X.NOM\" ${conversion} the nominal file ../X.UA")
file(REMOVE ${WORK}/X.NOM)
file(CREATE_LINK ${WORK}/X.UA ${WORK}/X.NOM)
kept(ARGS ${WORK}/sub/../X.UA KEPT ${WORK}/X.UA
     SAYS "\"${WORK}/sub/../X.NOM\" ${conversion} the nominal file ${WORK}/sub/../X.UA")
file(REMOVE ${WORK}/X.NOM)
kept(ARGS ${WORK}/X.REV ${WORK}/X.REV KEPT ${WORK}/X.REV SAYS "\"${WORK}/X.REV\" ${conversion} the REV file ${WORK}/X.REV")
file(CREATE_LINK X.REV ${WORK}/L.MTH SYMBOLIC)
kept(ARGS ${WORK}/X.REV ${WORK}/L.MTH KEPT ${WORK}/X.REV SAYS "\"${WORK}/L.MTH\" ${conversion} the REV file ${WORK}/X.REV")
file(REMOVE ${WORK}/L.MTH ${WORK}/X.NOM)
file(CREATE_LINK S.INI ${WORK}/X.NOM SYMBOLIC)
kept(ARGS ${WORK}/X.REV KEPT ${WORK}/S.INI SAYS "\"${WORK}/X.NOM\" ${conversion} the settings file ${WORK}/S.INI")
file(REMOVE ${WORK}/X.NOM)
kept(ARGS ${WORK}/N.NOM ${WORK}/sub/../S.INI KEPT ${WORK}/S.INI
     SAYS "\"${WORK}/sub/../S.INI\" ${conversion} the settings file ${WORK}/S.INI")
file(CREATE_LINK ${WORK}/S.INI ${WORK}/N.MTH)
kept(ARGS ${WORK}/N.NOM KEPT ${WORK}/S.INI SAYS "\"${WORK}/N.MTH\" ${conversion} the settings file ${WORK}/S.INI")
file(REMOVE ${WORK}/N.MTH)

# --- A UA nominal with SAVEAS; a distribution file saved as UTF-16 ---------------------
# The nominal file X.UA converts into (X.NOM beside it) is the conversion's own, and the
# airfoil section data file takes its structure from that file where the conversion
# wrote it: the job runs on its first run, again with X.NOM there from that run, and from
# another folder with an unrelated X.NOM lying in the working folder (kept as it was).
# Each run writes BLADE.AS as a run of the same job naming that X.NOM writes it. No
# report pages are asked for (the recipe's AUTOPRINT OFF) and no PDF: the rows stay light.
file(WRITE ${WORK}/NOPDF.INI "[Sorvi]\nAutoPDF=0\n")
file(READ ${WORK}/inputs/UAJOB.RPT ua_job)
foreach(folder ua ua-nom ua-other)
  file(REMOVE_RECURSE ${WORK}/${folder})
  file(MAKE_DIRECTORY ${WORK}/${folder})
endforeach()
file(COPY ${WORK}/inputs/UAJOB.FLV ${WORK}/inputs/UAJOB.TOL DESTINATION ${WORK}/ua)
file(COPY ${WORK}/inputs/UAJOB.FLV ${WORK}/inputs/UAJOB.TOL DESTINATION ${WORK}/ua-nom)
file(COPY_FILE ${WORK}/inputs/UAJOB.UA ${WORK}/ua/X.UA)
string(REPLACE "NOMINAL UAJOB.UA" "NOMINAL X.UA" text "${ua_job}")
file(WRITE ${WORK}/ua/BLADE.RPT "${text}")
kept(ARGS ${WORK}/ua/BLADE.RPT CWD ${WORK}/ua SETTINGS ${WORK}/NOPDF.INI STATUS 0
     WRITES ${WORK}/ua/BLADE.AS KEPT ${WORK}/ua/X.UA)
file(READ ${WORK}/ua/BLADE.AS first)
# The same job naming the nominal file the conversion wrote: the BLADE.AS to expect.
file(COPY_FILE ${WORK}/ua/X.NOM ${WORK}/ua-nom/X.NOM)
string(REPLACE "NOMINAL UAJOB.UA" "NOMINAL X.NOM" text "${ua_job}")
file(WRITE ${WORK}/ua-nom/BLADE.RPT "${text}")
kept(ARGS ${WORK}/ua-nom/BLADE.RPT CWD ${WORK}/ua-nom SETTINGS ${WORK}/NOPDF.INI STATUS 0
     WRITES ${WORK}/ua-nom/BLADE.AS KEPT ${WORK}/ua-nom/X.NOM)
file(READ ${WORK}/ua-nom/BLADE.AS expected)
if(NOT first STREQUAL expected OR NOT first MATCHES "TOTAL NUMBER OF SECTIONS         :   3\n.*SECTION TITLE                    : R3\n")
  message(FATAL_ERROR "BLADE.AS of the UA nominal is not that of its nominal file:\n${first}")
endif()
kept(ARGS ${WORK}/ua/BLADE.RPT CWD ${WORK}/ua SETTINGS ${WORK}/NOPDF.INI STATUS 0
     WRITES ${WORK}/ua/BLADE.AS KEPT ${WORK}/ua/X.UA)
file(READ ${WORK}/ua/BLADE.AS again)
file(REMOVE ${WORK}/ua/X.NOM ${WORK}/ua/X.MTH ${WORK}/ua/BLADE.AS)
file(COPY_FILE ${SAMPLES}/BLADE.NOM ${WORK}/ua-other/X.NOM)
kept(ARGS ../ua/BLADE.RPT CWD ${WORK}/ua-other SETTINGS ${WORK}/NOPDF.INI STATUS 0
     WRITES ../ua/BLADE.AS KEPT ${WORK}/ua/X.UA ${WORK}/ua-other/X.NOM)
file(READ ${WORK}/ua/BLADE.AS elsewhere)
if(NOT again STREQUAL expected OR NOT elsewhere STREQUAL expected OR NOT EXISTS ${WORK}/ua/X.NOM)
  message(FATAL_ERROR "BLADE.AS of the UA nominal changed when run again or from another folder")
endif()

# A distribution file saved as UTF-16 is said as such (10887, once), not as one that
# cannot be opened; it is kept as it was and the run goes on as with one it cannot read.
# (A UTF-16 byte-order mark before the text is what shows a file UTF-16: CMake writes
# no zero bytes.)
string(ASCII 255 254 mark)
file(READ ${WORK}/DIST.TXT dist)
file(WRITE ${WORK}/WIDE.TXT "${mark}${dist}")
write_analysis(D.RPT BLADE.TOL "SAVEAVG DIST WIDE.TXT\n")
kept(ARGS ${WORK}/D.RPT CWD ${WORK}/sub SETTINGS ${WORK}/NOPDF.INI STATUS 0 KEPT ${WORK}/WIDE.TXT
     WRITES ${WORK}/D.AVG)
string(REGEX MATCHALL "10887: The file \"${WORK}/WIDE.TXT\" is UTF-16 text" said "${err}")
list(LENGTH said times)
string(FIND "${err}" "10307" cannot)
if(NOT times EQUAL 1 OR NOT cannot EQUAL -1)
  message(FATAL_ERROR "the UTF-16 distribution file was not said once as UTF-16 text")
endif()
file(REMOVE ${WORK}/WIDE.TXT ${WORK}/D.RPT)

# --- The results database, the program's own files, leftover removal and the logs -------

# Recipes without report output (the runs stay light), one saving into DATABASE, a folder
# of the working folder.
string(REPLACE "AUTOPLOT TEMPLATE\n" "AUTOPLOT OFF\nAUTOPRINT OFF\n" quiet "${recipe}")
file(WRITE ${WORK}/NR.FLV "${quiet}")
file(WRITE ${WORK}/DR.FLV "${quiet}SAVEDP DATABASE\n")
file(REMOVE_RECURSE ${WORK}/DATABASE)
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} --create-database ${WORK}/DATABASE RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the results database could not be made (${rc})")
endif()
file(COPY_FILE ${WORK}/DATABASE/kelvos6.db ${WORK}/EMPTY.db)

# The results database is its writer's own file: a result file that leads there (a
# symbolic or a hard link) is refused, and the database holds what the run saves, byte
# for byte as the same run without the links leaves it (a database that reads).
write_analysis(D.RPT BLADE.TOL "" "FLAVOR BLADE.FLV=>FLAVOR DR.FLV")
kept(ARGS ${WORK}/D.RPT STATUS 0)
file(SHA256 ${WORK}/DATABASE/kelvos6.db saved)
file(COPY_FILE ${WORK}/EMPTY.db ${WORK}/DATABASE/kelvos6.db)
file(REMOVE ${WORK}/D.CSV ${WORK}/D.MCL)
file(CREATE_LINK DATABASE/kelvos6.db ${WORK}/D.CSV SYMBOLIC)
file(CREATE_LINK ${WORK}/DATABASE/kelvos6.db ${WORK}/D.MCL)
set(replaces "is not written: it would replace the results database DATABASE/kelvos6.db, an input")
kept(ARGS ${WORK}/D.RPT STATUS 1
      SAYS "10981: The result file \"${WORK}/D.CSV\" ${replaces}" "10981: The result file \"${WORK}/D.MCL\" ${replaces}")
file(SHA256 ${WORK}/DATABASE/kelvos6.db after)
string(FIND "${out}" "written: DATABASE/kelvos6.db" at)
if(NOT after STREQUAL saved OR at EQUAL -1)
  message(FATAL_ERROR "the results database does not hold the run as saved")
endif()
file(REMOVE ${WORK}/D.CSV ${WORK}/D.MCL)
# Known from the read on: a SAVEDP line of the analysis file naming the folder (relative
# to the working folder, another one), and the TE card's tolerance file leading there.
write_analysis(T.RPT CARD.TE "SAVEDP ../DATABASE\n")
card_tol(link DATABASE/kelvos6.db)
te_kept(${WORK}/DATABASE/kelvos6.db "the results database ../DATABASE/kelvos6.db" CWD ${WORK}/sub)
file(REMOVE ${WORK}/CARD.TOL)

# A leftover temporary of a result file or the report PDF is known by its name only: a
# recipe that bears such a name, or a second name of the header file, is read by the run
# and kept; a true leftover goes.
file(COPY_FILE ${WORK}/BLADE.FLV ${WORK}/S.PDF.tmp-abc123)
file(REMOVE ${WORK}/S.CSV.tmp-HDR001)
file(CREATE_LINK ${WORK}/HDR.HDR ${WORK}/S.CSV.tmp-HDR001)
file(WRITE ${WORK}/S.BFT.tmp-Ab12Cd "half")
write_analysis(S.RPT BLADE.TOL "HEADER HDR.HDR\n" "FLAVOR BLADE.FLV=>FLAVOR S.PDF.tmp-abc123")
kept(ARGS ${WORK}/S.RPT STATUS 0 KEPT ${WORK}/S.PDF.tmp-abc123 ${WORK}/HDR.HDR)
string(FIND "${out}" "written: ${WORK}/S.PDF" at)
if(at EQUAL -1 OR NOT EXISTS ${WORK}/S.CSV.tmp-HDR001 OR EXISTS ${WORK}/S.BFT.tmp-Ab12Cd)
  message(FATAL_ERROR "the leftovers were not told from the inputs")
endif()
file(REMOVE ${WORK}/S.PDF.tmp-abc123 ${WORK}/S.CSV.tmp-HDR001)

# The program's logs: Sorvi.Log beside a copy of the program, a link to its message table
# or its report module, is refused (a warning: exit status 0); bug.out in the private
# temporary folder, a link to the recipe or the header file, is begun anew as a file of
# its own. A symbolic link each, then a hard link each from another folder.
file(REMOVE_RECURSE ${WORK}/bin ${WORK}/tmp)
get_filename_component(bin ${BATCH} DIRECTORY)
file(COPY ${BATCH} ${bin}/language.txt DESTINATION ${WORK}/bin)
get_filename_component(program ${BATCH} NAME)
file(WRITE ${WORK}/bin/sorvi-batch-report.so "a stand-in: the runs here output no report\n")
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(private ${WORK}/tmp/sorvi-${uid})
file(MAKE_DIRECTORY ${private})
file(CHMOD ${private} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${WORK}/L.FLV "${quiet}")
write_analysis(G.RPT BLADE.TOL "HEADER HDR.HDR\n" "FLAVOR BLADE.FLV=>FLAVOR L.FLV")
foreach(row "SYMBOLIC=>language.txt=>the message table=>L.FLV=>${WORK}"
            "HARD=>sorvi-batch-report.so=>the report module=>HDR.HDR=>${WORK}/sub")
  string(REPLACE "=>" ";" row "${row}")
  list(GET row 0 how)
  list(GET row 1 own)
  list(GET row 2 replaced)
  list(GET row 3 traced)
  list(GET row 4 cwd)
  file(REMOVE ${WORK}/bin/Sorvi.Log ${private}/bug.out)
  if(how STREQUAL "SYMBOLIC")
    file(CREATE_LINK ${own} ${WORK}/bin/Sorvi.Log SYMBOLIC)
    file(CREATE_LINK ${WORK}/${traced} ${private}/bug.out SYMBOLIC)
  else()
    file(CREATE_LINK ${WORK}/bin/${own} ${WORK}/bin/Sorvi.Log)
    file(CREATE_LINK ${WORK}/${traced} ${private}/bug.out)
  endif()
  kept(ARGS ${WORK}/G.RPT CWD ${cwd} PROGRAM ${WORK}/bin/${program} TMP ${WORK}/tmp STATUS 0
        KEPT ${WORK}/bin/${own} ${WORK}/${traced}
        SAYS "warning 10981: The result file \"${WORK}/bin/Sorvi.Log\" is not written: it would replace ${replaced} ${WORK}/bin/${own}, an input")
  file(SIZE ${private}/bug.out traced_size)
  if(IS_SYMLINK ${private}/bug.out OR traced_size EQUAL 0)
    message(FATAL_ERROR "the trace log was not begun anew in its own place")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/bin ${WORK}/tmp)
