#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a layer above it, or one of the engine's
# internal headers from outside the engine; when the bot (app/bot) includes a mission, kit,
# physics, menu (frontend, services), game state (core) or widget header; and when one of the program's rooms (src/app/*/)
# includes a room above it or beside it, or a room the order does not know.
# Order, lowest first; a layer may include itself and anything before it. Rooms listed in one
# entry stand side by side: none of them includes another. The app's own top (main.cpp) comes
# last and may include every room. src/web (the game inside the page) stands beside the front ends.
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
order=(engine kits util core/codec core services frontend mission content view serve
       app/host app/posix app/records app/cli app/bot
       "app/terminal app/page app/autoplay app/report app/savetool web"
       app)
# rank PATH: prints "RANK NAME", the entry and name with the longest prefix of PATH ("-1 -").
rank() {
  local path=$1 i best=-1 len=0 name=- word
  for ((i=0; i<${#order[@]}; i++)); do
    for word in ${order[$i]}; do
      case "$path" in
        "$word"/*|"$word")
          if [ ${#word} -gt $len ]; then best=$i; len=${#word}; name=$word; fi;;
      esac
    done
  done
  echo "$best $name"
}
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  read -r own ownName < <(rank "$rel")
  if [[ $rel == app/*/* && $ownName == app ]]; then
    echo "$rel: ${rel%/*} is not a room of scripts/check_layers.sh's order"; status=1
  fi
  while IFS= read -r inc; do
    read -r r name < <(rank "$inc")
    [ "$r" -lt 0 ] && continue
    # The codec stands alone: it may include nothing of the game.
    # The engine's internals are for the engine's own sources.
    if [[ $inc == engine/internal/* && $rel != engine/* ]]; then
      echo "$rel includes $inc: engine/internal/ is for the engine's own sources"; status=1
    elif [[ $rel == app/bot/* && ( $inc == mission/* || $inc == kits/* || $inc == *physics* ||
            $inc == frontend/* || $inc == services/* || $inc == core/* || $inc == engine/widgets/* ||
            $inc == app/host/battlefield.h ) ]]; then
      # The bot plays from what the screen shows (the screen model), in the menus as in a
      # mission, and acts through presses where the controls show and the player's driver, as a
      # person does: the game's managers, its catalogues and its widgets are not its to read.
      echo "$rel includes $inc: the bot reads the screen model, not the mission, the menus' controllers, the game's state, the widgets, the kits or physics"; status=1
    elif [ "${order[$own]}" = core/codec ] && [ "${order[$r]}" != core/codec ]; then
      echo "$rel includes $inc: the codec uses the standard library only"; status=1
    elif [ "$r" -gt "$own" ]; then
      echo "$rel includes $inc: a layer may only include lower layers"; status=1
    elif [ "$r" -eq "$own" ] && [ "$name" != "$ownName" ]; then
      echo "$rel includes $inc: ${ownName#app/} and ${name#app/} stand side by side; what both need belongs in a room below"; status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0)
if [ $status -eq 0 ]; then echo "layers: every include points down"; fi
exit $status
