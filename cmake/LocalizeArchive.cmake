# Turns a static archive of the engine into one object in which only the
# vemo_ functions stay global, so that the engine's own names cannot clash
# with a program's when it links the archive.
#   cmake -DARCHIVE=libvemo.a -DLINKER=ld -DOBJCOPY=objcopy -DAR=ar -DWORK=dir -P LocalizeArchive.cmake
set(merged ${WORK}/vemo_merged.o)
execute_process(COMMAND ${LINKER} -r --whole-archive ${ARCHIVE} -o ${merged} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${LINKER} could not merge ${ARCHIVE}")
endif()
execute_process(COMMAND ${OBJCOPY} --wildcard --keep-global-symbol=vemo_* ${merged}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJCOPY} could not localize ${merged}")
endif()
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${AR} rcs ${ARCHIVE} ${merged} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${AR} could not write ${ARCHIVE}")
endif()
file(REMOVE ${merged})
