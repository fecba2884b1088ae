cmake_policy(SET CMP0057 NEW)
# Checks that a library exports exactly the C interface: every function the
# public header declares, and nothing that is not a vemo_ name.
#   cmake -DNM=nm -DLIBRARY=libvemo.so -DHEADER=vemo.h [-DSTATIC=ON] -P CheckSymbols.cmake
# For a static archive (STATIC) the global symbols of its objects count.
if(STATIC)
  set(flags -g --defined-only)
else()
  set(flags -D --defined-only)
endif()
execute_process(COMMAND ${NM} ${flags} ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
set(stray "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ @]+)")
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    # The version node of the symbol map is an absolute marker, not code.
    if(kind STREQUAL "A")
      continue()
    endif()
    # Unique globals are the one copy of an inline variable, which a linker
    # merges with the same variable only, never with a program's own names.
    if(STATIC AND kind STREQUAL "u")
      continue()
    endif()
    # Weak C++ definitions (inline functions, template instances) stay
    # global in the archive so that the final link can fold them; the
    # engine's own are in its namespace, so they cannot meet a program's.
    # clang adds one helper of its own, the same in every object it makes.
    if(STATIC AND kind MATCHES "^[WV]$" AND
       name MATCHES "^(_Z|DW\\.ref\\.|__clang_call_terminate$)")
      continue()
    endif()
    if(name MATCHES "^vemo_")
      list(APPEND exported ${name})
    else()
      list(APPEND stray ${name})
    endif()
  endif()
endforeach()
if(stray)
  list(LENGTH stray count)
  list(SUBLIST stray 0 20 shown)
  message(FATAL_ERROR "${count} symbols outside the C interface are exported, e.g. ${shown}")
endif()
file(STRINGS ${HEADER} declarations REGEX "^VEMO_API ")
foreach(declaration IN LISTS declarations)
  if(declaration MATCHES "(vemo_[a-z_]+)\\(")
    if(NOT CMAKE_MATCH_1 IN_LIST exported)
      message(FATAL_ERROR "${CMAKE_MATCH_1} is declared but not exported")
    endif()
  endif()
endforeach()
message(STATUS "exported: ${exported}")
