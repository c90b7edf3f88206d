# The sample's analysis as the README runs it: the nominal file converted into
# WORK/BLADE.MTH, the analysis file with its recipe and tolerance file copied
# beside it, and sorvi-batch reading, preparing and calculating BLADE.RPT there and
# writing its result files. Checks the
# exit status, that every section of the sample is listed with the points it
# kept and the points its probe compensation gave back, and that the README's
# excerpts of the result files (README) are lines of this run's files.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sample's conversion failed (${rc})")
endif()
file(COPY ${SAMPLES}/BLADE.RPT ${SAMPLES}/BLADE.FLV ${SAMPLES}/BLADE.TOL DESTINATION ${WORK})
# The recipe saves into the results database DATABASE/ of the working folder.
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} --create-database ${WORK}/DATABASE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorvi-batch --create-database failed (${rc})")
endif()
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} --create-database ${WORK}/DATABASE RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "exists already")
  message(FATAL_ERROR "sorvi-batch --create-database replaced a database (${rc}): ${err}")
endif()
file(SIZE ${WORK}/DATABASE/kelvos6.db emptysize)
# Run from the analysis folder, as a user would: names the analysis file gives
# without a folder are looked for in the working folder first.
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${WORK}/BLADE.RPT WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorvi-batch failed to read and prepare the sample's analysis (${rc})")
endif()
# TIP: 171 lines, one of them off the section's height; MID: two runs joined.
# S20: the compensated profile's fit leaves out two of its points.
foreach(expected "${WORK}/BLADE.RPT: 6 sections" "  HUB 159 points, 159 compensated, LE "
                 "  S20 170 points, 168 compensated, LE " "  MID 169 points, 169 compensated, LE "
                 "  S70 170 points, 170 compensated, LE " "  S90 170 points, 170 compensated, LE "
                 "  TIP 170 points, 170 compensated, LE " "calculated: 6 rows, 15 columns"
                 "written: ${WORK}/BLADE.CMM" "written: ${WORK}/BLADE.CSV" "written: DATABASE/kelvos6.db")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "sorvi-batch did not print: ${expected}")
  endif()
endforeach()
# The result files the recipe asks for (SAVECMM, SAVECSV), beside the analysis file.
file(READ ${WORK}/BLADE.CMM cmm)
file(READ ${WORK}/BLADE.CSV csv)
foreach(expected "Section TIP" "Root length")
  string(FIND "${cmm}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "BLADE.CMM does not hold: ${expected}")
  endif()
endforeach()
# The run is in the database: its file grew past the empty one.
file(SIZE ${WORK}/DATABASE/kelvos6.db dbsize)
if(NOT dbsize GREATER emptysize)
  message(FATAL_ERROR "the results database holds no run (${dbsize} bytes)")
endif()
string(FIND "${csv}" "SAMPLE-BLADE,2024,7,17,14,30,5" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "BLADE.CSV does not start with the part line")
endif()
# The README's excerpts of BLADE.CMM and BLADE.CSV are lines of this run's files.
include(${SAMPLES}/ReadmeExcerpts.cmake)
check_readme_excerpts(${README} ${WORK})
foreach(excerpt BLADE.CMM BLADE.CSV)
  if(NOT excerpt IN_LIST checked_in_readme)
    message(FATAL_ERROR "README: no excerpt of ${excerpt} found to check")
  endif()
endforeach()
