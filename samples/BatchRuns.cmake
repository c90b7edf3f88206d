# sorvi-batch from the outside: exit status and what it prints, for the forms
# of input it takes and the ways it fails. BATCH is the program, WORK a folder
# of its own, INPUTS the program that writes a UA and a REV file into a folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_batch expect_rc expect_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
execute_process(COMMAND ${INPUTS} ${WORK} RESULT_VARIABLE rc)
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

# Without its message table the program stops at once.
file(MAKE_DIRECTORY ${WORK}/bare)
file(COPY ${BATCH} DESTINATION ${WORK}/bare)
get_filename_component(name ${BATCH} NAME)
run_batch(2 "No Language DLL!!!" ${WORK}/bare/${name} ${WORK}/BLADE.NOM)
