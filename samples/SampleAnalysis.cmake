# The sample's analysis as the README runs it: the nominal file converted into
# WORK/BLADE.MTH, the analysis file with its recipe and tolerance file copied
# beside it, and sorvi-batch reading BLADE.RPT there. Checks the exit status and
# that every section of the sample is listed with the points it kept.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sample's conversion failed (${rc})")
endif()
file(COPY ${SAMPLES}/BLADE.RPT ${SAMPLES}/BLADE.FLV ${SAMPLES}/BLADE.TOL DESTINATION ${WORK})
execute_process(COMMAND ${BATCH} ${WORK}/BLADE.RPT
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorvi-batch failed to read the sample's analysis (${rc})")
endif()
# TIP: 171 lines, one of them off the section's height; MID: two runs joined.
foreach(expected "${WORK}/BLADE.RPT: 6 sections" "  HUB 159 points" "  S20 170 points" "  MID 169 points"
                 "  S70 170 points" "  S90 170 points" "  TIP 170 points"
                 "calculated: 6 rows, 8 columns")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "sorvi-batch did not print: ${expected}")
  endif()
endforeach()
