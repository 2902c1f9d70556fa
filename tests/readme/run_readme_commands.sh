#!/usr/bin/env bash
# Runs every `fieldops ...` line of the README's code blocks (a line that starts with `fieldops`,
# or pipes into it) with the built program, in order, in a scratch home of its own, standard
# input from /dev/null unless the line pipes something in, each bounded in time. Fails naming
# the first line that does not exit 0, so the README cannot drift from the program.
#   run_readme_commands.sh README.md PATH/TO/fieldops
set -uo pipefail
readme=$1
program=$(realpath "$2")
limit=${FIELDOPS_README_SECONDS:-120}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fieldops-readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/home" "$scratch/work/src/content"
ln -s "$program" "$scratch/bin/fieldops"
# The lines run where a clone's top folder would be, with the content data a designer copies.
cp -r "$(dirname "$(realpath "$readme")")/src/content/data" "$scratch/work/src/content/data"

# The lines of fenced code blocks that run fieldops.
# A line ending in a backslash goes on on the next.
mapfile -t lines < <(awk '
  /^[[:space:]]*```/ { inside = !inside; pending = ""; next }
  inside {
    line = pending $0
    if (line ~ /\\$/) { pending = substr(line, 1, length(line) - 1); next }
    pending = ""
    sub(/^[[:space:]]*(\$[[:space:]]+)?/, "", line)
    if (line ~ /^fieldops([[:space:]]|$)/ || line ~ /\|[[:space:]]*fieldops([[:space:]]|$)/) print line
  }' "$readme")

if [ ${#lines[@]} -eq 0 ]; then
  echo "no fieldops lines in the code blocks of $readme" >&2
  exit 1
fi

failed=0
for line in "${lines[@]}"; do
  (
    cd "$scratch/work" &&
      env -i PATH="$scratch/bin:/usr/bin:/bin" HOME="$scratch/home" LANG=C.UTF-8 TERM=dumb \
        timeout "$limit" bash -c "$line" </dev/null >"$scratch/out" 2>"$scratch/err"
  )
  status=$?
  if [ $status -ne 0 ]; then
    echo "README line failed (exit $status): $line" >&2
    head -c 2000 "$scratch/err" >&2
    failed=1
  else
    echo "ok: $line"
  fi
done
exit $failed
