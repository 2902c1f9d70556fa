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
  Slider& progress = ui::At(ui::MakeSlider("LoadingSlider", screen, 0.0f, 1.0f, 0.0f), ui::Anchor::Bottom,
                            {0.0f, 120.0f}, {1400.0f, 60.0f});
  progress.SetInteractable(false);
  Text& figure = ui::At(ui::MakeText("LoadingText", screen, "0"), ui::Anchor::Bottom, {0.0f, 200.0f}, {300.0f, 70.0f});
  Text& tip = ui::At(ui::MakeText("TipsText", screen), ui::Anchor::Centre, {0.0f, 60.0f}, {1500.0f, 200.0f});

  GameObject& controller = GameObject::Create("Loading");
  LoadingSmoothSceneScript& loading = controller.AddComponent<LoadingSmoothSceneScript>();
  loading.loadingSlider = &progress;
  loading.loadingText = &figure;
  TipsScript& tips = controller.AddComponent<TipsScript>();
  tips.tips = content.data().tips.tips;
  tips.tipsText = &tip;
}

}  // namespace fieldops
