# Installs the game like a desktop program (`make install`, `cmake --install`) and
# packs it as a Debian package (`make deb`). An installed copy tells itself apart
# from one in the build folder by <its folder>/../share/applications/<id>.desktop,
# so the desktop entry's place below must not change, and the program's folder
# must stay one level under the prefix.
#
# Components: `bin` (the program in bin/, on every user's PATH, ~/.local/bin
# included) and `data` (menu entry, AppStream data, icons, manual page) make a
# plain install; the Debian package is `data` and `debian` (the program in
# /usr/games, Debian's place for games, the compressed manual page, the copyright
# file and the changelog). `debian` is never part of a plain install.
include(GNUInstallDirs)

set(TILVARO_APP_ID org.example.Tilvaro)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS tilvaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bin)
install(TARGETS tilvaro RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${_pkg}/${TILVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT data)
install(FILES ${_pkg}/${TILVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT data)

# The 32-pixel icon is the window's own; the other sizes come from packaging/icons.
set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tilvaro.png
        DESTINATION ${_icons}/32x32/apps RENAME ${TILVARO_APP_ID}.png COMPONENT data)
foreach(size 16 48 64 128 256)
    install(FILES ${_pkg}/icons/tilvaro-${size}.png
            DESTINATION ${_icons}/${size}x${size}/apps RENAME ${TILVARO_APP_ID}.png COMPONENT data)
endforeach()
install(FILES ${_pkg}/icons/${TILVARO_APP_ID}.svg DESTINATION ${_icons}/scalable/apps COMPONENT data)

# The manual page: as it is for a plain install, compressed for Debian, as are the
# changelog (named as a native package's) and, by Debian's rule, not the copyright.
install(FILES ${_pkg}/tilvaro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT man)
set(_gz ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${_gz}/tilvaro.6.gz ${_gz}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gz}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" gzip ${_pkg}/tilvaro.6 ${_gz}/tilvaro.6.gz
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" gzip ${_pkg}/debian/changelog ${_gz}/changelog.gz
    DEPENDS ${_pkg}/tilvaro.6 ${_pkg}/debian/changelog
    COMMENT "Compressing the manual page and the changelog for the Debian package"
    VERBATIM)
add_custom_target(tilvaro_debian_files DEPENDS ${_gz}/tilvaro.6.gz ${_gz}/changelog.gz)
add_dependencies(tilvaro tilvaro_debian_files)
install(FILES ${_gz}/tilvaro.6.gz DESTINATION share/man/man6 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${_pkg}/debian/copyright ${_gz}/changelog.gz
        DESTINATION share/doc/tilvaro COMPONENT debian EXCLUDE_FROM_ALL)

# The install step needs the program alone, not the tests and the benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
# One package of the data and the Debian files; the plain install's bin/ and
# uncompressed manual page stay out.
set(CPACK_COMPONENTS_ALL data debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_NAME tilvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tilvaro developers")
set(CPACK_PACKAGE_CONTACT "Tilvaro developers <tilvaro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile puzzle against the clock")
set(CPACK_PACKAGE_DESCRIPTION
    "Tilvaro is a sliding-tile puzzle: fifteen numbered tiles and one gap on a
4 x 4 board. Press Start, the tiles are dealt and a clock counts tenths of a
second; slide the tiles back into order from 1 to 15, and a fast time earns a
place in the Top 10.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tilvaro.example.org/)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tilvaro developers <tilvaro@example.org>")
# The libraries (Qt 6, the C++ run-time) come from dpkg-shlibdeps; the fonts are
# looked up by name at run time, so they are listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-rocknroll | fonts-mplus")
# libjpeg is loaded by name when the first picture is shown, out of
# dpkg-shlibdeps' sight: the package that holds it is named here.
execute_process(COMMAND dpkg-query -S "*/${JPEG_SONAME}" OUTPUT_VARIABLE jpeg_package ERROR_QUIET)
if(jpeg_package MATCHES "^([^:,]+)")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
endif()
# X11's platform plugin comes with libqt6gui6; Wayland's lets a desktop without X run the game.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

if(BUILD_TESTING)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
endif()
