# Shared compile settings and the two helpers every folder uses.

add_library(fieldops_options INTERFACE)
target_compile_options(fieldops_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  # Same floating-point results on every build, sanitizers or not.
  -ffp-contract=off)
# No path of the source or build tree ends up in the program (__FILE__, assertions, sanitizer
# reports, debug info name files from the top of the tree). The build tree's map comes last so it
# wins where it lies inside the source tree.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ coroutines are reported under -Wpedantic in a few headers; keep the rest.
  target_compile_options(fieldops_options INTERFACE -fcoroutines)
endif()
if(FIELDOPS_WERROR)
  target_compile_options(fieldops_options INTERFACE -Werror)
  if(FIELDOPS_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Known false positives of g++ 12 under sanitizers.
    target_compile_options(fieldops_options INTERFACE
      -Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=maybe-uninitialized
      -Wno-error=restrict -Wno-error=null-dereference)
  endif()
endif()
if(FIELDOPS_SANITIZE)
  target_compile_options(fieldops_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(fieldops_options INTERFACE -fsanitize=address,undefined)
endif()

# fieldops_library(<target> [DEPS <targets>...] [FOLDERS <sub-folders>...])
# A static library of every .cpp in the calling folder and in the FOLDERS named below it. Headers
# are included from src/ ("engine/objects/game_object.h"); DEPS names the lower layers this one
# may use.
function(fieldops_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC fieldops_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE fieldops_options ${ARG_DEPS})
  endif()
endfunction()

# fieldops_test(<target> [DEPS <targets>...])
# One GoogleTest executable of every .cpp in the calling folder, registered with CTest.
# Tests find the shared fixtures through FIELDOPS_SHARED_DIR.
set(FIELDOPS_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH "The shared folder beside the clone")
function(fieldops_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE fieldops_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    FIELDOPS_SHARED_DIR="${FIELDOPS_SHARED_DIR}"
    FIELDOPS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FIELDOPS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Listed when ctest runs, not when the build links: a test program that cannot start (its
  # fixtures absent beside a fresh clone) fails its tests, never the build or the install.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
