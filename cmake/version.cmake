# fieldops_version_source(<target>)
# Adds to <target> a generated source defining the program's version and the commit it was built
# from (src/app/cli/version.h declares them). The commit is read at every build, so a new commit needs
# no reconfigure; outside a git checkout of this project (a source tarball) it is "unknown".

set(FIELDOPS_COMMIT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/version_stamp.cmake)
find_program(FIELDOPS_GIT git)

function(fieldops_version_source target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/version_stamp.cpp)
  add_custom_target(${target}_version_stamp
    COMMAND ${CMAKE_COMMAND} -DGIT=${FIELDOPS_GIT} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${source} -P ${FIELDOPS_COMMIT_SCRIPT}
    BYPRODUCTS ${source}
    COMMENT "Reading the commit the build is made from"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  add_dependencies(${target} ${target}_version_stamp)
endfunction()
