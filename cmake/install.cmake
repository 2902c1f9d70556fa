# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of
# it: the program (its content is built in), the manual page when help2man was found, and the
# docs.
include(GNUInstallDirs)

install(TARGETS fieldops RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/content/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME content-README.md)
fieldops_manual_page(fieldops)

set(CPACK_PACKAGE_NAME fieldops)
set(CPACK_PACKAGE_VENDOR "fieldops")
set(CPACK_PACKAGE_CONTACT "fieldops developers <fieldops@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the shared libraries the program links (dpkg-shlibdeps, dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
