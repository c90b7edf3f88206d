# Converts INPUT into OUTPUT with sorvi-batch and checks the run: exit status 0,
# the report line naming the math file and SECTIONS sections, and a math file
# that starts with its magic number 2002.
file(REMOVE ${OUTPUT})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${INPUT} ${OUTPUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorvi-batch failed (${rc})")
endif()
string(FIND "${out}" "${OUTPUT}: ${SECTIONS} sections" at)
if(at EQUAL -1)
  message(FATAL_ERROR "sorvi-batch did not report ${OUTPUT} with ${SECTIONS} sections")
endif()
if(NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "no math file ${OUTPUT}")
endif()
file(READ ${OUTPUT} head LIMIT 2 HEX)
if(NOT head STREQUAL "d207")
  message(FATAL_ERROR "${OUTPUT} does not start with the math-file magic number (${head})")
endif()
