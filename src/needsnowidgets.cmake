# Fails when PROGRAM needs Qt's widget or GUI library: run on what links the
# rules' library alone (the rules' test, the fuzzer). Reads the program's
# dynamic section with READELF; those libraries need Qt Core alone, so no
# widget library comes in through them either.
#   cmake -DREADELF=readelf -DPROGRAM=path -P needsnowidgets.cmake
execute_process(COMMAND ${READELF} -d ${PROGRAM}
                RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READELF} -d ${PROGRAM} ended with ${result}: ${error}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed MATCHES "libQt6Core")
    message(FATAL_ERROR "${PROGRAM} does not read as a program linked with Qt Core:\n${dynamic}")
endif()
if(needed MATCHES "libQt6(Widgets|Gui)")
    list(JOIN needed "\n" needed)
    message(FATAL_ERROR "${PROGRAM} needs ${CMAKE_MATCH_0}, though it links the rules' library alone:\n${needed}")
endif()
