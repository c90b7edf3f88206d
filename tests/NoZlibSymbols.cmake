# No program or module of the build defines a name of zlib's: a definition of ours
# would stand in for the library's in every library the loader binds to it, or be
# passed over silently, depending on the order of loading. Compares the dynamic
# symbols the ELF files in BIN define (nm -D --defined-only, NM) with those the zlib
# library LIBRARY defines.
cmake_minimum_required(VERSION 3.25)

# One nm for all files: its start costs more than reading a file's dynamic symbols.
function(defined_symbols out)
  execute_process(TIMEOUT ${RUN_TIMEOUT} COMMAND ${NM} -D --defined-only -A ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${ARGN}: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# zlib's functions and data, not its version names (type A).
defined_symbols(zlib ${LIBRARY})
string(REGEX MATCHALL "[ \t][B-Zb-z] [A-Za-z_][A-Za-z0-9_]*" entries "${zlib}")
set(names)
foreach(entry ${entries})
  string(REGEX REPLACE "^[ \t][B-Zb-z] " "" name "${entry}")
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
# deflateInit_ stands for the whole library: without it the list is not zlib's.
if(count LESS 20 OR NOT "deflateInit_" IN_LIST names)
  message(FATAL_ERROR "${LIBRARY} lists no zlib names (${count} found)")
endif()

file(GLOB files LIST_DIRECTORIES false ${BIN}/*)
set(elf)
foreach(file ${files})
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND elf ${file})
  endif()
endforeach()
list(LENGTH elf checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no program or module in ${BIN}")
endif()
defined_symbols(defined ${elf})
# Each line: FILE:ADDRESS TYPE NAME[@VERSION].
set(found)
foreach(name ${names})
  string(REGEX MATCHALL "[^\n]*[ \t][B-Zb-z] ${name}(@[^\n]*)?\n" lines "${defined}")
  list(APPEND found ${lines})
endforeach()
if(found)
  string(REPLACE ";" "  " found "${found}")
  message(FATAL_ERROR "zlib's names defined by the build:\n  ${found}")
endif()
message("${checked} programs and modules define none of ${count} zlib names")
