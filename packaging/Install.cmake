# Installs the game like a desktop program: `make install`, `cmake --install`,
# and debian/rules, which puts the program in games/ (-DCMAKE_INSTALL_BINDIR=games),
# Debian's place for games. An installed copy tells itself apart from one in the
# build folder by <its folder>/../share/applications/<id>.desktop, so the desktop
# entry's place below must not change, and the program's folder must stay one
# level under the prefix.
include(GNUInstallDirs)

set(_pkg ${CMAKE_CURRENT_LIST_DIR})

# The desktop entry, the AppStream data and the manual page name the AppStream
# ID, the version, the contact and the home that the top CMakeLists.txt sets.
# The developer's ID is the domain part of the game's.
string(REGEX REPLACE "\\.[^.]*$" "" TILVARO_DEVELOPER_ID "${TILVARO_APP_ID}")
set(_made ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_pkg}/tilvaro.desktop.in ${_made}/${TILVARO_APP_ID}.desktop @ONLY)
configure_file(${_pkg}/tilvaro.metainfo.xml.in ${_made}/${TILVARO_APP_ID}.metainfo.xml @ONLY)
configure_file(${_pkg}/tilvaro.6.in ${_made}/tilvaro.6 @ONLY)

install(TARGETS tilvaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_made}/${TILVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_made}/${TILVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_made}/tilvaro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The 32-pixel icon is the window's own; the other sizes come from packaging/icons.
set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tilvaro.png
        DESTINATION ${_icons}/32x32/apps RENAME ${TILVARO_APP_ID}.png)
foreach(size 16 48 64 128 256)
    install(FILES ${_pkg}/icons/tilvaro-${size}.png
            DESTINATION ${_icons}/${size}x${size}/apps RENAME ${TILVARO_APP_ID}.png)
endforeach()
install(FILES ${_pkg}/icons/tilvaro.svg DESTINATION ${_icons}/scalable/apps RENAME ${TILVARO_APP_ID}.svg)

# The install step needs the program alone, not the tests and the benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
