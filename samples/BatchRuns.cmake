# sorvi-batch from the outside: exit status and what it prints, for the forms
# of input it takes and the ways it fails. BATCH is the program, WORK a folder
# of its own, INPUTS the program that writes a UA and a REV file into a folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_batch expect_rc expect_text)
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${ARGN}: ${rc}\n${out}${err}")
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "expected exit status ${expect_rc}, got ${rc}")
  endif()
  string(FIND "${out}${err}" "${expect_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the output to hold: ${expect_text}")
  endif()
endfunction()

# UA and REV inputs: converted into a NOM file beside them, then into the math file.
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${INPUTS} ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MakeBatchInputs failed")
endif()
run_batch(0 "${WORK}/BLADE.MTH: 3 sections" ${BATCH} ${WORK}/BLADE.UA)
foreach(f BLADE.NOM BLADE.MTH)
  if(NOT EXISTS ${WORK}/${f})
    message(FATAL_ERROR "no ${f} from the UA input")
  endif()
endforeach()
run_batch(0 "${WORK}/REV.MTH: 3 sections" ${BATCH} ${WORK}/BLADE.REV ${WORK}/REV.MTH)

# Failures: the error text on standard error and exit status 1; a previous math
# file stays as it was.
file(WRITE ${WORK}/BAD.NOM "units mm\nNUM_SECT 1\n")
file(WRITE ${WORK}/BAD.MTH "previous")
run_batch(1 "line 1: the first line must be UNITS" ${BATCH} ${WORK}/BAD.NOM)
file(READ ${WORK}/BAD.MTH kept)
if(NOT kept STREQUAL "previous")
  message(FATAL_ERROR "a failed conversion changed the previous math file")
endif()
run_batch(1 "Cannot find or open the file" ${BATCH} ${WORK}/MISSING.NOM)
# Any other file is an analysis file: its error text and exit status 1.
file(WRITE ${WORK}/BAD.RPT "! no header\nPART P1\n")
# The message is shown with the number it was raised with.
run_batch(1 "error 10085: Analysis file \"${WORK}/BAD.RPT\", line 2: the file must begin with a FLAVOR line"
  ${BATCH} ${WORK}/BAD.RPT)
run_batch(2 "usage: sorvi-batch" ${BATCH} ${WORK}/BAD.RPT ${WORK}/BAD.MTH)
run_batch(2 "usage: sorvi-batch" ${BATCH})

# A settings file that exists but cannot be read (here saved as UTF-16, with AutoPDF=1
# in it) stops every job before it runs, exit status 1; the file is left as it was and
# the conversion writes nothing.
string(ASCII 255 254 mark)
file(WRITE ${WORK}/wide.ini "${mark}[Sorvi]\nAutoPDF=1\n")
file(READ ${WORK}/wide.ini wide HEX)
file(REMOVE ${WORK}/WIDE.MTH)
file(COPY_FILE ${WORK}/BLADE.NOM ${WORK}/WIDE.NOM)
set(kept_settings $ENV{SORVI_SETTINGS})
set(ENV{SORVI_SETTINGS} ${WORK}/wide.ini)
run_batch(1 "The file \"${WORK}/wide.ini\" is UTF-16 text" ${BATCH} ${WORK}/WIDE.NOM)
run_batch(1 "sorvi-batch stops before it runs anything" ${BATCH} ${WORK}/BAD.RPT)
set(ENV{SORVI_SETTINGS} ${kept_settings})
file(READ ${WORK}/wide.ini after HEX)
if(NOT after STREQUAL wide OR EXISTS ${WORK}/WIDE.MTH)
  message(FATAL_ERROR "a run on an unreadable settings file changed it or converted")
endif()

# Without its message table the program stops at once.
file(MAKE_DIRECTORY ${WORK}/bare)
file(COPY ${BATCH} DESTINATION ${WORK}/bare)
get_filename_component(name ${BATCH} NAME)
run_batch(2 "No Language DLL!!!" ${WORK}/bare/${name} ${WORK}/BLADE.NOM)
