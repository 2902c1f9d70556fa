# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of
# it: the program (its content is built in), the manual page when help2man was found, and the
# docs.
include(GNUInstallDirs)

install(TARGETS fieldops RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/content/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME content-README.md)
fieldops_manual_page(fieldops)
# What Debian's policy asks of every package's documentation: who holds the rights to what it
# carries, and a compressed changelog (changelog.gz, the name for a package that is its own upstream).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -f -k ${PROJECT_BINARY_DIR}/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(fieldops_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME fieldops)
set(CPACK_PACKAGE_VENDOR "fieldops")
set(CPACK_PACKAGE_CONTACT "fieldops developers <fieldops@example.org>")  # a host lintian accepts, as in the changelog
# The synopsis without the project description's article, as Debian writes them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter's game logic, played in the terminal")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# What the package manager shows under the summary line; its paragraphs apart, each line short,
# as Debian's control files ask.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
A single-player first-person shooter for phones, as game logic on a small
headless engine of its own, with its front ends in one program:
.
 * play: the whole game in the terminal, its screens as text and numbered
   controls, a HUD and a top-down radar in missions;
 * serve: the game in a browser page (menus as HTML, the mission in 3-D);
 * autoplay: a bot that plays missions as a weak, average or strong player,
   on one save or over sweeps of seeds;
 * report: the bot's mission logs as one HTML page of charts;
 * save: the three save files as JSON and back.
.
Saves survive a crash or a full disk whole, and one game at a time plays
in a data folder.]=])
# A game: in the games section, its program in /usr/games (see games_layout.cmake); a plain
# `cmake --install` keeps it in bin/, which is on every user's PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/games_layout.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the shared libraries the program links (dpkg-shlibdeps, dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
