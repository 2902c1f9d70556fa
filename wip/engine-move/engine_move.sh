#!/usr/bin/env bash
# Moves src/engine's files into folders by concern and rewrites every include of them (and the
# comments that name them by path).
set -euo pipefail
cd "${1:-/work/wt/rooms}"
declare -A folder=(
  [object]=objects [component]=objects [game_object]=objects [transform]=objects [scene_manager]=objects
  [math]=math [random]=math [bounds]=math
  [time]=time [routine]=time [delayed_call]=time [event]=time [action_event]=time
  [button]=widgets [canvas]=widgets [canvas_group]=widgets [canvas_scaler]=widgets
  [control_label]=widgets [event_trigger]=widgets [grid_layout_group]=widgets [image]=widgets
  [input_field]=widgets [layout_rebuilder]=widgets [pointer_events]=widgets [pointer_router]=widgets
  [rect_mask_2d]=widgets [rect_transform]=widgets [screen]=widgets [scrollbar]=widgets
  [selectable]=widgets [slider]=widgets [text]=widgets [toggle]=widgets
  [physics]=physics [physics_world]=physics [collider]=physics [box_collider]=physics
  [sphere_collider]=physics [rigidbody]=physics
  [nav_mesh]=navigation [nav_mesh_agent]=navigation [nav_mesh_data]=navigation
  [audio_clip]=audio [audio_listener]=audio [audio_log]=audio [audio_source]=audio
  [storage]=storage [preference_store]=storage
  [animation_clip]=appearance [animator]=appearance [animator_controller]=appearance
  [material]=appearance [texture]=appearance [sprite]=appearance [render_settings]=appearance
)
sedargs=()
for base in "${!folder[@]}"; do
  f=${folder[$base]}
  mkdir -p src/engine/$f
  for ext in h cpp; do
    if [ -e src/engine/$base.$ext ]; then git mv src/engine/$base.$ext src/engine/$f/$base.$ext; fi
  done
  sedargs+=(-e "s@\\(^\\|[^/A-Za-z0-9_]\\)engine/$base\\.\\(h\\|cpp\\)\\b@\\1engine/$f/$base.\\2@g")
done
git ls-files -z -- src tests bench fuzz docs README.md | grep -z -E '\.(h|cpp|md)$' | xargs -0 sed -i "${sedargs[@]}"
echo "left at the top:"; (cd src/engine && ls -p | grep -v /)
