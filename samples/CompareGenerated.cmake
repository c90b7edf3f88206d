# Runs the generator into the folder OUTPUT and fails when any of FILES there
# differs from the committed file of that name in EXPECTED (a folder).
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
foreach(f ${FILES})
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${f} ${EXPECTED}/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${EXPECTED}/${f} differs from what its generator makes (${OUTPUT}/${f}); regenerate it")
  endif()
endforeach()
