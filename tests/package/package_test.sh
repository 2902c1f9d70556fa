#!/usr/bin/env bash
# What the install and the Debian package hold, as Debian's tools see them: the copyright file
# and the changelog, a compressed manual page (a game's, section 6) with its examples, files,
# environment, exit status and the terminal game's commands; and the .deb with no error lintian
# names, its program where a game's is.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*"; exit 1; }

cmake --install "$build" --prefix "$work/usr" >/dev/null
doc="$work/usr/share/doc/fieldops"
[ -s "$doc/copyright" ] || fail "no copyright file in share/doc/fieldops"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
  fail "the copyright file is not in Debian's format"
gzip -t "$doc/changelog.gz" || fail "no compressed changelog"

if command -v help2man >/dev/null 2>&1; then
  page="$work/usr/share/man/man6/fieldops.6.gz"
  [ -f "$page" ] || fail "no compressed manual page"
  [ ! -e "$work/usr/share/man/man6/fieldops.6" ] || fail "an uncompressed manual page beside it"
  text=$(gzip -dc "$page")
  for section in EXAMPLES FILES ENVIRONMENT "EXIT STATUS" "TERMINAL COMMANDS"; do
    grep -q "^\.SH \"\?$section\"\?$" <<<"$text" || fail "the manual page has no $section section"
  done
  for command in "fire" "grenade" "pickup" "quit"; do
    grep -q "$command" <<<"$(sed -n '/^\.SH "\?TERMINAL COMMANDS/,/^\.SH/p' <<<"$text")" ||
      fail "the terminal commands do not name $command"
  done
fi

if command -v lintian >/dev/null 2>&1 && command -v dpkg-shlibdeps >/dev/null 2>&1; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  deb=$(find "$work/deb" -maxdepth 1 -name 'fieldops_*.deb' | head -1)
  [ -n "$deb" ] || fail "cpack made no .deb"
  listing=$(dpkg-deb -c "$deb")
  grep -q ' \./usr/games/fieldops$' <<<"$listing" || fail "the package's program is not in /usr/games"
  if grep -q ' \./usr/bin/' <<<"$listing"; then fail "the package has a /usr/bin beside /usr/games"; fi
  dpkg-deb -f "$deb" Description | sed -n '2p' | grep -q . || fail "the package has no extended description"
  tags=$(lintian --no-cfg "$deb" 2>&1 || true)
  if grep '^E: ' <<<"$tags"; then fail "lintian reports errors on the package"; fi
else
  echo "package_test: lintian or dpkg-dev missing (scripts/setup.sh installs them): the .deb is not checked"
fi

echo "package_test: ok"
