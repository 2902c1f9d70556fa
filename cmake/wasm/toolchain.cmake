# The WebAssembly build: Debian's emscripten (3.1.6, clang 14), wasm-native exceptions (the engine
# catches what a component callback throws, and the save codec reports hostile input by throwing).
# Only the game's libraries and src/web are built; see the top CMakeLists.txt.
set(FIELDOPS_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Debian installs emscripten")
include(${FIELDOPS_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Tail calls are on for the coroutines' symmetric transfer only: clang 14 turns an ordinary call
# with a by-value struct argument into a tail call that frees the caller's copy of it before the
# callee reads it, so no other call becomes one (-fno-optimize-sibling-calls).
# Every translation unit sees the few standard-library pieces that emscripten's libc++ 13 lacks
# (compat/std_compat.h); the coroutine header is found in compat/ too.
set(FIELDOPS_WASM_COMPAT ${CMAKE_CURRENT_LIST_DIR}/compat)
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine -isystem ${FIELDOPS_WASM_COMPAT} -include ${FIELDOPS_WASM_COMPAT}/std_compat.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -mtail-call")
