# What `cmake --install` puts where, by GNUInstallDirs, and the Debian package made of it with
# `cpack -G DEB`: the game, its manual page, desktop entry, icon and licence.
include(GNUInstallDirs)
set(STIPPELVELD_INSTALL_GAMESDIR "games" CACHE STRING
    "Directory of the game's program, relative to CMAKE_INSTALL_PREFIX (/usr/games under /usr)")

install(TARGETS stippelveld RUNTIME DESTINATION ${STIPPELVELD_INSTALL_GAMESDIR})

# Manual pages are installed compressed, as Debian's policy asks.
set(STIP_MANUAL_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/docs/stippelveld.6)
add_custom_command(OUTPUT stippelveld.6.gz
                   COMMAND gzip -9 -n -c ${STIP_MANUAL_PAGE} > stippelveld.6.gz
                   DEPENDS ${STIP_MANUAL_PAGE}
                   COMMENT "Compressing the manual page")
add_custom_target(stippelveld_manual_page ALL DEPENDS stippelveld.6.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/stippelveld.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(STIP_DESKTOP_FILE ${CMAKE_CURRENT_SOURCE_DIR}/data/stippelveld.desktop)
install(FILES ${STIP_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/stippelveld.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package's maintainer, in its control file and its changelog: "Name <address>".
set(STIPPELVELD_MAINTAINER "The STIPPELVELD authors" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
configure_file(data/changelog.in changelog @ONLY)
add_custom_command(OUTPUT changelog.gz
                   COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > changelog.gz
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
                   COMMENT "Compressing the changelog")
add_custom_target(stippelveld_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence as a Debian copyright file: the MIT text under the name Debian gives it (Expat),
# each line indented and blank lines written as " .".
file(READ LICENSE STIP_LICENSE_TEXT)
string(FIND "${STIP_LICENSE_TEXT}" "Permission is hereby granted" STIP_LICENSE_START)
string(SUBSTRING "${STIP_LICENSE_TEXT}" ${STIP_LICENSE_START} -1 STIP_LICENSE_TEXT)
string(STRIP "${STIP_LICENSE_TEXT}" STIP_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" STIP_LICENSE_TEXT "${STIP_LICENSE_TEXT}")
string(REPLACE "\n" "\n " STIP_LICENSE_TEXT "${STIP_LICENSE_TEXT}")
configure_file(data/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stippelveld)
set(CPACK_PACKAGE_VENDOR "The STIPPELVELD authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dots and boxes for two players on a text screen")
set(CPACK_PACKAGE_DESCRIPTION
    "A game of dots and boxes for two players, each a human or the computer\n"
    "at one of two levels, on an 80 by 25 text screen in the terminal, with\n"
    "Dutch texts, box lines and the colours of a PC text screen.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STIPPELVELD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
