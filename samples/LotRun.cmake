# The sample's analysis as a serial of a lot: the four LOT texts added, the
# tolerance file allowing lot statistics (MIRVANE) and the nominal file named with
# its folder, so sorvi-batch keeps the lot's statistics beside it. The same serial
# run again replaces its column; the next serial adds one; a serial number not written
# whole is refused.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${SAMPLES}/BLADE.NOM ${WORK}/BLADE.MTH RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sample's conversion failed (${rc})")
endif()
# The recipe saves into the results database in DATABASE/ of the working folder.
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} --create-database ${WORK}/DATABASE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sorvi-batch --create-database failed (${rc})")
endif()
file(COPY ${SAMPLES}/BLADE.FLV DESTINATION ${WORK})
file(READ ${SAMPLES}/BLADE.TOL tol)
string(REPLACE "UNITS MM\n" "MIRVANE\nUNITS MM\n" tol "${tol}")
file(WRITE ${WORK}/BLADE.TOL "${tol}")
file(READ ${SAMPLES}/BLADE.RPT rpt)
string(REPLACE "NOMINAL BLADE.MTH\n" "NOMINAL ${WORK}/BLADE.MTH\n" rpt "${rpt}")

# Runs the lot's analysis as serial seq (the LOTSEQ text as written); rc, out and err.
function(run_lot seq)
  string(REPLACE "TEXT LOTID = L001\n"
    "TEXT LOTID = L001\nTEXT LOTSEQ = ${seq}\nTEXT LOTTOTAL = 40\nTEXT LOTSIZE = 5\n" lot "${rpt}")
  file(WRITE ${WORK}/LOT.RPT "${lot}")
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${BATCH} ${WORK}/LOT.RPT WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(run_serial seq serials)
  run_lot(${seq})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sorvi-batch failed on serial ${seq} of the lot (${rc})")
  endif()
  string(FIND "${out}" "written: ${WORK}/SAMPLE-BLADE_L001.STAT" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "sorvi-batch did not write the lot statistics of serial ${seq}")
  endif()
  file(READ ${WORK}/SAMPLE-BLADE_L001.STAT stat)
  if(NOT stat MATCHES "\nSAMPLE-BLADE\n\n    6 +${serials} +[0-9]+    0\n")
    message(FATAL_ERROR "expected 6 sections and ${serials} serials in:\n${stat}")
  endif()
endfunction()

run_serial(3 1)
run_serial(3 1)
run_serial(4 2)
file(READ ${WORK}/SAMPLE-BLADE_L001.STAT stat)
string(FIND "${stat}" "\n   1  L001.003\n   2  L001.004\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the lot statistics do not list serials L001.003 and L001.004")
endif()

# A LOTSEQ not written as a whole number ("3,7" would read as serial 3 and replace its
# column): the lot's file stays as it was, the line is named as written, exit status 1.
file(READ ${WORK}/SAMPLE-BLADE_L001.STAT before)
run_lot(3,7)
file(READ ${WORK}/SAMPLE-BLADE_L001.STAT after)
string(FIND "${err}" "\"${WORK}/LOT.RPT\", line 11: the lot statistics are not kept" at1)
string(FIND "${err}" "the LOTSEQ value of the line \"TEXT LOTSEQ = 3,7\" is not a whole number" at2)
if(NOT rc EQUAL 1 OR at1 EQUAL -1 OR at2 EQUAL -1 OR NOT before STREQUAL after)
  message(FATAL_ERROR "a LOTSEQ of 3,7 was not refused with the lot's file kept (${rc})")
endif()

# The math file named bare on the NOMINAL line, as the sample names it: the lot's file is
# kept beside it where the run found it (beside the analysis file), as with its folder.
string(REPLACE "NOMINAL ${WORK}/BLADE.MTH\n" "NOMINAL BLADE.MTH\n" rpt "${rpt}")
run_serial(5 3)
