# Runs embedicon on the icon's pictures and compares what it writes with the
# header kept in the sources.
# cmake -DEMBEDICON=<program> -DKEPT=<kept header> -DMADE=<header to write>
#       -DPICTURES=<name;picture;...> -P iconpixels_current.cmake
execute_process(COMMAND ${EMBEDICON} ${MADE} ${PICTURES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "embedicon failed: ${status}")
endif()
file(SHA256 ${KEPT} kept)
file(SHA256 ${MADE} made)
if(NOT kept STREQUAL made)
    message(FATAL_ERROR "${KEPT} differs from what embedicon makes of the pictures (${MADE}): "
                        "write it again with `cmake --build <build folder> --target iconpixels`")
endif()
