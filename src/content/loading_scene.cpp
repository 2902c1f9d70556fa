// "Loading": between the menus (or a finished mission) and the mission. A mission that ended
// left the game frozen; this scene runs at normal speed whatever came before.

#include "content/game_content.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "frontend/loading_smooth_scene_script.h"
#include "frontend/tips_script.h"
#include "services/set_audio_listener_volume.h"
#include "util/toggle_time_scale.h"

namespace fieldops {

void BuildLoadingScene(GameContent& content) {
  GameObject& behaviours = GameObject::Create("SceneBehaviours");
  behaviours.AddComponent<SetTimeScaleToOne>();
  behaviours.AddComponent<SetAudioListenerVolume>();

  Canvas& canvas = ui::MakeCanvas("LoadingCanvas");
  GameObject& screen = canvas.gameObject();
  Slider& progress = ui::MakeSlider("LoadingSlider", screen, 0.0f, 1.0f, 0.0f);
  progress.SetInteractable(false);
  Text& figure = ui::MakeText("LoadingText", screen, "0");
  Text& tip = ui::MakeText("TipsText", screen);

  GameObject& controller = GameObject::Create("Loading");
  LoadingSmoothSceneScript& loading = controller.AddComponent<LoadingSmoothSceneScript>();
  loading.loadingSlider = &progress;
  loading.loadingText = &figure;
  TipsScript& tips = controller.AddComponent<TipsScript>();
  tips.tips = content.data().tips.tips;
  tips.tipsText = &tip;
}

}  // namespace fieldops
