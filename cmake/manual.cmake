# fieldops_manual_page(<target>)
# The manual page fieldops.6 (section 6, the games'), generated from the program's own --help-all and --version by
# help2man and installed with it. help2man is optional: without it the build and the install
# simply have no manual page (and say so once at configure time).

find_program(FIELDOPS_HELP2MAN help2man)

function(fieldops_manual_page target)
  if(NOT FIELDOPS_HELP2MAN)
    message(STATUS "help2man not found: the manual page is not built")
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    message(STATUS "cross-compiling: the manual page is not built (help2man runs the program)")
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.6)
  set(extra ${CMAKE_CURRENT_BINARY_DIR}/${target}.h2m)
  # Examples, files, environment, exit status and the terminal game's commands, beside what the
  # program's help says.
  add_custom_command(
    OUTPUT ${extra}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSTATIC=${PROJECT_SOURCE_DIR}/cmake/fieldops.h2m
            -DOUT=${extra} -P ${PROJECT_SOURCE_DIR}/cmake/manual_include.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/fieldops.h2m ${PROJECT_SOURCE_DIR}/cmake/manual_include.cmake
    VERBATIM)
  # help2man hands the program's path to a shell unquoted: it is started from its own folder by a
  # name without spaces, so a checkout path with a space in it works.
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${FIELDOPS_HELP2MAN} --no-info --no-discard-stderr --help-option=--help-all --include=${extra}
            --name=${PROJECT_DESCRIPTION} --section=6 --output=${page} ./$<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    DEPENDS ${target} ${extra}
    COMMENT "Writing the manual page ${target}.6"
    VERBATIM)
  # Installed compressed, as Debian's policy asks (-n: no name or time inside, the same bytes
  # each build).
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND gzip -9 -n -f -k ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${target}_manual ALL DEPENDS ${page}.gz)
  include(GNUInstallDirs)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
