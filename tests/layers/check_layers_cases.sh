#!/usr/bin/env bash
# The layer check against small trees: each case is one include, and whether the check must let
# it through.
set -uo pipefail
check=${1:?usage: check_layers_cases.sh CHECK_LAYERS_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# case FILE INCLUDE pass|fail
case_() {
  local file=$1 inc=$2 want=$3 tree got
  tree=$(mktemp -d "$work/tree.XXXX")
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include "%s"\n' "$inc" >"$tree/$file"
  if bash "$check" "$tree" >"$tree.out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file including $inc: wanted $want, got $got"; sed 's/^/  /' "$tree.out"; failures=1
  fi
}
case_ app/bot/bot.cpp app/host/game_host.h pass
case_ app/page/page_host.h app/bot/bot.h pass
case_ app/main.cpp app/terminal/play_command.h pass
case_ app/terminal/commands.cpp engine/game_object.h pass
case_ app/host/game_host.cpp app/posix/exit_signals.h fail
case_ app/records/mission_log.h app/bot/bot.h fail
case_ app/autoplay/autoplay_command.cpp app/terminal/terminal_view.h fail
case_ app/bot/bot.cpp app/terminal/commands.h fail
case_ app/host/game_host.cpp app/main.h fail
case_ app/lounge/chair.cpp app/host/game_host.h fail
case_ view/screen_model.h app/host/game_host.h fail
case_ core/codec/reader.cpp core/profile.h fail
case_ kits/pool/pool.cpp engine/internal/object_table.h fail
exit $failures
