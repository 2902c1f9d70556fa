#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a layer above it, or one of the engine's
# internal headers from outside the engine.
# Order, lowest first; a layer may include itself and anything before it.
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
order=(engine kits util core/codec core services frontend mission content view serve app)
rank() {  # the layer with the longest matching prefix
  local path=$1 i best=-1 len=0
  for ((i=0; i<${#order[@]}; i++)); do
    case "$path" in
      "${order[$i]}"/*|"${order[$i]}")
        if [ ${#order[$i]} -gt $len ]; then best=$i; len=${#order[$i]}; fi;;
    esac
  done
  echo $best
}
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  own=$(rank "$rel")
  while IFS= read -r inc; do
    r=$(rank "$inc")
    [ "$r" -lt 0 ] && continue
    # The codec stands alone: it may include nothing of the game.
    # The engine's internals are for the engine's own sources.
    if [[ $inc == engine/internal/* && $rel != engine/* ]]; then
      echo "$rel includes $inc: engine/internal/ is for the engine's own sources"; status=1
    elif [ "${order[$own]}" = core/codec ] && [ "${order[$r]}" != core/codec ]; then
      echo "$rel includes $inc: the codec uses the standard library only"; status=1
    elif [ "$r" -gt "$own" ]; then
      echo "$rel includes $inc: a layer may only include lower layers"; status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0)
if [ $status -eq 0 ]; then echo "layers: every include points down"; fi
exit $status
