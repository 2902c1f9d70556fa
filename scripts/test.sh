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
if [ -f fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh "${FIELDOPS_FUZZ_SECONDS:-60}"
fi
