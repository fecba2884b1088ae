# Turns a static archive of the engine into one object in which only the
# vemo_ functions stay global, so that the engine's own names cannot clash
# with a program's when it links the archive. Weak definitions (inline
# functions and template instances, each in its own section group) stay
# global: made local, they would still sit in groups that the final link
# may discard in favour of the program's copy, leaving dangling references.
#   cmake -DARCHIVE=libvemo.a -DLINKER=ld -DOBJCOPY=objcopy -DNM=nm -DAR=ar -DWORK=dir -P LocalizeArchive.cmake
set(merged ${WORK}/vemo_merged.o)
execute_process(COMMAND ${LINKER} -r --whole-archive ${ARCHIVE} -o ${merged} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${LINKER} could not merge ${ARCHIVE}")
endif()
execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${merged}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${merged}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(strong "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) [TDBRGS] ")
    set(name ${CMAKE_MATCH_1})
    if(NOT name MATCHES "^vemo_")
      string(APPEND strong "${name}\n")
    endif()
  endif()
endforeach()
file(WRITE ${WORK}/vemo_localize.txt "${strong}")
execute_process(COMMAND ${OBJCOPY} --localize-symbols=${WORK}/vemo_localize.txt ${merged}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJCOPY} could not localize ${merged}")
endif()
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${AR} rcs ${ARCHIVE} ${merged} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${AR} could not write ${ARCHIVE}")
endif()
file(REMOVE ${merged} ${WORK}/vemo_localize.txt)
