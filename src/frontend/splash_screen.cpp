/*
 * Changes one status text between timed waits in a coroutine begun on the first frame, and
 * requests the next scene only after the third line's wait, six seconds of scaled time in.
 */
#include "frontend/splash_screen.h"

#include "engine/objects/scene_manager.h"
#include "engine/time/time.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

namespace {
constexpr float kLineSeconds = 2.0f;
constexpr float kLastLineSeconds = 1.0f;
}  // namespace

void SplashScreen::Start() { StartCoroutine(Sequence()); }

Routine SplashScreen::Sequence() {
  // Comes before the first wait, which would not end at a time scale of 0.
  Time::SetTimeScale(1.0f);
  screen::SetText(timepassStrings, "ANALYZING AREA");
  co_await WaitForSeconds(kLineSeconds);
  screen::SetText(timepassStrings, "SETTING UP WEAPONS");
  co_await WaitForSeconds(kLineSeconds);
  screen::SetText(timepassStrings, "GETTING SOLDIERS READY");
  co_await WaitForSeconds(kLineSeconds);
  // The next scene may take over before the last line's wait is over.
  SceneManager::LoadSceneAsync(nextSceneName);
  screen::SetText(timepassStrings, "MISSION STARTS");
  co_await WaitForSeconds(kLastLineSeconds);
}

}  // namespace fieldops
