# nlohmann-json for the WebAssembly build: Debian's header-only package, seen through a folder
# that holds only its headers, so the cross build never picks up the host's /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(staged ${CMAKE_BINARY_DIR}/wasm-include)
  file(MAKE_DIRECTORY ${staged})
  if(NOT EXISTS ${staged}/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${staged}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged})
endif()
set(nlohmann_json_FOUND TRUE)
