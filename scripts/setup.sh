#!/usr/bin/env bash
# Installs the Debian packages fieldops needs to build, test and run.
# As root the missing ones are installed with apt-get; otherwise the exact
# apt-get line is printed and the script fails, so nothing half-works.
set -euo pipefail

# pkg-config: finds libedit; git: the version's commit; ca-certificates: npm over https;
# libboost-dev: the HTTP and WebSocket server; libedit-dev: the terminal's line editing;
# help2man: the manual page; dpkg-dev: the Debian package's dependencies; lintian: the package's
# check; python3-jsonschema: the schema checks; chromium and a font: the page's tests;
# emscripten (with binaryen and node-acorn): the game as WebAssembly for the static site;
# librsvg2-bin: the site's icons; slurm-wlm and munge: sweeps as batch array jobs, and their test
# on a one-node cluster.
# tests/package/setup_list_test.sh checks that every tool and library the build looks for is here.
packages=(g++ cmake ninja-build pkg-config git ca-certificates lintian libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev clang libclang-rt-14-dev
          libboost-dev libedit-dev help2man dpkg-dev python3-jsonschema chromium fonts-dejavu-core
          emscripten binaryen node-acorn librsvg2-bin slurm-wlm munge)
# The page's npm packages need node; a machine that has its own node keeps it.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

# The page's libraries, exactly as package-lock.json pins them.
install_web_packages() {
  if [ -f web/package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error >&2)
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  install_web_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  install_web_packages
else
  # A minimal Debian has no sudo: the line is the same as root or through sudo.
  echo "setup: missing Debian packages. As root (or with sudo where it is installed), run:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
