#!/usr/bin/env bash
# scripts/play.sh around a stand-in for `fieldops serve` (FIELDOPS_EXE): every address line is
# shown, nothing complains about a descriptor, and an interrupt for the script alone still stops
# the server it started.
set -euo pipefail
repo=${1:?usage: play_sh_test.sh REPO}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/fake-fieldops" <<'FAKE'
#!/usr/bin/env bash
trap 'echo stopped >"$FAKE_MARK"; exit 0' TERM INT
echo "serving http://192.0.2.1:8080/?token=abc"
echo "serving http://127.0.0.1:8080/?token=abc"
while :; do sleep 0.1; done
FAKE
chmod +x "$work/fake-fieldops"

export FAKE_MARK="$work/stopped"
# With job control the script runs in a process group of its own, with interrupts not ignored
# (as a background job of a plain script would have them): the interrupt below reaches it alone.
set -m
FIELDOPS_EXE="$work/fake-fieldops" DISPLAY= WAYLAND_DISPLAY= bash "$repo/scripts/play.sh" --host 0.0.0.0 \
  >"$work/out" 2>"$work/err" &
script=$!
fail() { echo "play_sh_test: $*"; echo "--- out"; cat "$work/out"; echo "--- err"; cat "$work/err"; kill -KILL "$script" 2>/dev/null; exit 1; }
for _ in $(seq 100); do
  grep -q "open http://192.0.2.1:8080/?token=abc in a browser" "$work/err" && break
  sleep 0.1
done
grep -q "open http://192.0.2.1:8080/?token=abc" "$work/err" || fail "the first address was not offered"
grep -q "^serving http://192.0.2.1:8080/?token=abc$" "$work/out" || fail "the first address line is missing"
grep -q "^serving http://127.0.0.1:8080/?token=abc$" "$work/out" || fail "the second address line is missing"
kill -INT "$script"
for _ in $(seq 50); do
  kill -0 "$script" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$script" 2>/dev/null && fail "the script did not end on an interrupt"
[ -f "$FAKE_MARK" ] || fail "the server was left running"
grep -q "Bad file descriptor" "$work/err" && fail "a descriptor complaint"
echo "play_sh_test: ok"
