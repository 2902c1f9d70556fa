// Scene 1: the splash sequence, which leads on to the main menu. The menu music starts here.

#include "content/game_content.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/global_strings_container.h"
#include "frontend/splash_screen.h"
#include "services/play_bgm_on_start.h"
#include "services/set_audio_listener_volume.h"

namespace fieldops {

void BuildSplashScene(GameContent& content) {
  (void)content;
  GameObject& behaviours = GameObject::Create("SceneBehaviours");
  behaviours.AddComponent<SetAudioListenerVolume>();
  behaviours.AddComponent<PlayBGMOnStart>();

  Canvas& canvas = ui::MakeCanvas("SplashCanvas");
  Text& status = ui::At(ui::MakeText("StatusText", canvas.gameObject()), ui::Anchor::Centre, {0.0f, 0.0f}, {1200.0f, 120.0f});
  SplashScreen& splash = GameObject::Create("SplashScreen").AddComponent<SplashScreen>();
  splash.timepassStrings = &status;
  splash.nextSceneName = std::string(GlobalStringsContainer::MAINMENU);
}

}  // namespace fieldops
