# The WebAssembly build's targets: the layers the game is made of, the page's protocol, the
# platform-neutral rooms of the program (the host, the mission records, the bot) and src/web (the
# host that steps the game on the page's frames). The server, the terminal, the POSIX side and
# the tests are native only.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/nlohmann_json CACHE PATH "" FORCE)
foreach(layer IN ITEMS
    engine
    kits/pool kits/tween kits/ads kits/analytics kits/rewards kits/notifications
    kits/input kits/minimap kits/links kits/shooter
    util core/codec core services frontend mission content view serve
    app/host app/records app/bot
    web)
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/${layer}/CMakeLists.txt)
    add_subdirectory(src/${layer})
  endif()
endforeach()
