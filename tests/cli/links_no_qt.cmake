# Fails when PROGRAM needs a Qt library (a NEEDED entry of `readelf -d`): morvane-cli loads the
# picture module for --preview only, and every other run must not pay for starting Qt.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "cannot read the dynamic section of ${PROGRAM} with '${READELF}'")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(library ${needed})
  if(library MATCHES "Qt|libQt")
    message(FATAL_ERROR "${PROGRAM} needs ${library}: it must load Qt only through its picture module")
  endif()
endforeach()
