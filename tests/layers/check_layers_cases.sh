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
# The bot sees the game only through the screen model: not the menus' controllers, the game's
# managers and catalogues, the widgets, the mission or its kits.
case_ app/bot/bot.cpp view/screen_model.h pass
case_ app/bot/bot.cpp view/control_press.h pass
case_ app/bot/bot_navigation.cpp engine/navigation/nav_mesh.h pass
case_ app/bot/bot.cpp frontend/level_selection_manager.h fail
case_ app/bot/bot.h frontend/section_item.h fail
case_ app/bot/bot.cpp core/global_game_manager.h fail
case_ app/bot/bot.cpp core/weapon_data_asset.h fail
case_ app/bot/bot.cpp services/user_consent_manager.h fail
case_ app/bot/bot.cpp engine/widgets/rect_transform.h fail
case_ app/bot/bot_fighter.cpp mission/counter_terrorist_game_manager.h fail
case_ app/bot/bot_fighter.cpp kits/shooter/player_character.h fail
case_ app/bot/bot_navigation.cpp engine/physics/physics.h fail
exit $failures
