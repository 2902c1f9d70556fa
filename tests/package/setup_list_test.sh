#!/usr/bin/env bash
# Every library and tool the build looks for (find_package, find_program, pkg_check_modules)
# comes from a Debian package in scripts/setup.sh's list: a minimal Debian has none of them, and
# one missing stops the configure step of a fresh clone. And the page's npm packages run on the
# node it installs there.
#   setup_list_test.sh REPO
set -euo pipefail
repo=${1:?usage: setup_list_test.sh REPO}
here=$(cd "$(dirname "$0")" && pwd)
cd "$repo"

# What the build asks for, and the package that gives it ("-": part of every Debian system).
declare -A from=(
  [CLI11]=libcli11-dev [GTest]=libgtest-dev [PkgConfig]=pkg-config [Python3]=python3-jsonschema
  [Threads]=- [benchmark]=libbenchmark-dev [nlohmann_json]=nlohmann-json3-dev [Boost]=libboost-dev
  [git]=git [node]=nodejs [help2man]=help2man [libedit]=libedit-dev [dpkg-shlibdeps]=dpkg-dev
  [lintian]=lintian [chromium]=chromium [gzip]=-
)

# The list, and what is added to it (node and npm, where the machine has no node of its own).
listed=$( { sed -n '/^packages=(/,/)/p' scripts/setup.sh; grep -oE 'packages\+=\([^)]*\)' scripts/setup.sh; } |
         sed -E 's/packages\+?=//' | tr -d '()' | tr -s ' \n' '\n')
files=$(find . -path ./build -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print)
# shellcheck disable=SC2086
wanted=$( { grep -hoE 'find_package\(\s*[A-Za-z0-9_]+' $files | sed -E 's/find_package\(\s*//';
            grep -hoE 'find_program\([A-Za-z0-9_]+( +NAMES)? +[A-Za-z0-9_.+-]+' $files | awk '{print $NF}';
            grep -hoE 'pkg_check_modules\([^)]*\)' $files | grep -oE '[A-Za-z0-9_+-]+\)$' | tr -d ')'; } | sort -u)
[ -n "$wanted" ] || { echo "setup_list_test: found nothing the build asks for"; exit 1; }

status=0
for name in $wanted; do
  package=${from[$name]:-}
  if [ -z "$package" ]; then
    echo "setup_list_test: the build asks for '$name': name its Debian package here and in scripts/setup.sh"
    status=1
  elif [ "$package" != - ] && ! grep -qx -- "$package" <<<"$listed"; then
    echo "setup_list_test: the build asks for '$name', but scripts/setup.sh does not install $package"
    status=1
  fi
done

# Where the machine has no node, setup.sh installs Debian's, and the page's npm packages run on it.
debian_node=18.20.4
python3 "$here/node_engines.py" web/package-lock.json "$debian_node" || status=1

[ $status -eq 0 ] && echo "setup_list_test: ok:" $wanted "(npm packages: node $debian_node)"
exit $status
