#!/usr/bin/env bash
# What the install and the Debian package hold, as Debian's tools see them: the copyright file
# and the changelog, a compressed manual page with its examples, files, environment, exit status
# and the terminal game's commands.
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
  page="$work/usr/share/man/man1/fieldops.1.gz"
  [ -f "$page" ] || fail "no compressed manual page"
  [ ! -e "$work/usr/share/man/man1/fieldops.1" ] || fail "an uncompressed manual page beside it"
  text=$(gzip -dc "$page")
  for section in EXAMPLES FILES ENVIRONMENT "EXIT STATUS" "TERMINAL COMMANDS"; do
    grep -q "^\.SH \"\?$section\"\?$" <<<"$text" || fail "the manual page has no $section section"
  done
  for command in "fire" "grenade" "pickup" "quit"; do
    grep -q "$command" <<<"$(sed -n '/^\.SH "\?TERMINAL COMMANDS/,/^\.SH/p' <<<"$text")" ||
      fail "the terminal commands do not name $command"
  done
fi

echo "package_test: ok"
