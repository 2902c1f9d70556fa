#!/usr/bin/env bash
# Sets everything up, builds with sanitizers and runs the whole test suite,
# then gives the save decoder's fuzz target a bounded run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# FIELDOPS_JOBS caps the build and test jobs on a shared machine.
jobs=${FIELDOPS_JOBS:-$(nproc)}
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
# The static site: the game built to WebAssembly (scripts/site.sh), its records held to the
# native program's (web/tests/wasm_game.mjs, under node) and its page test in Chromium, served by
# a plain static server. Skipped (77) where emscripten or the browser is missing.
root=$(pwd)
status=0
# The wasm build makes tail calls (coroutines); Debian 12's node (18) runs them only behind a flag,
# a newer node always: the flag is given where a module with one does not validate.
node_args=()
if ! node -e 'process.exit(WebAssembly.validate(new Uint8Array([0,97,115,109,1,0,0,0,1,4,1,96,0,0,3,2,1,0,10,6,1,4,0,18,0,11])) ? 0 : 1)'; then
  node_args=(--experimental-wasm-return_call)
fi
FIELDOPS_JOBS=$jobs bash scripts/site.sh --no-setup build/test/site || status=$?
for script in tests/wasm_game.mjs tests/site.test.mjs; do
  [ $status -eq 0 ] || break
  echo "test.sh: $script"
  (cd web && FIELDOPS_SITE="$root/build/test/site" FIELDOPS_EXE="$root/build/test/src/app/fieldops" \
     FIELDOPS_ARTIFACTS="$root/build/test/web-artifacts" node "${node_args[@]}" "$script") || status=$?
done
if [ $status -ne 0 ] && [ $status -ne 77 ]; then exit $status; fi
if [ -f fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh "${FIELDOPS_FUZZ_SECONDS:-60}"
fi
