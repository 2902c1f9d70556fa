#pragma once
// Scenes: a build list of (index, name, builder) registered on the Engine, one loaded scene at a
// time plus the objects that survive loads (DontDestroyOnLoad, HideFlags::DontSave).
//
// A builder is a plain function that creates the scene's objects with GameObject::Create and
// wires their references. Awake and OnEnable of everything it created run after it returns, so
// references set after AddComponent are in place when Awake reads them.
//
// Loading replaces the scene at the start of a later frame (step 1 of Engine::Step): every object
// of the old scene is deactivated (OnDisable), then destroyed (OnDestroy), then the new scene is
// built. Requests made while a load is pending replace it: the newest request wins.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fieldops {

class Engine;

using SceneBuilder = std::function<void()>;

/// A scene as game code sees it. `buildIndex` is -1 for the scene that exists before any load
/// (where objects created by tests and tools go) and for the pseudo scene of surviving objects,
/// named "DontDestroyOnLoad".
struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

/// Progress of an asynchronous load. Shared between the engine and whoever asked for the load.
class AsyncOperation {
 public:
  /// 0 .. 0.9 while loading, 0.9 when loaded but held back by allowSceneActivation, 1 when done.
  float progress() const { return progress_; }
  /// The new scene has replaced the old one (or the request was superseded by a newer one).
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  /// While false the load stops at 0.9 and the old scene stays.
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class Engine;
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
};

class SceneManager {
 public:
  /// Replaces the current scene at the start of the next frame. An unknown name or index writes
  /// an error to the debug log and changes nothing.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  /// Like LoadScene, but the scene takes a few frames to load (Engine::SetAsyncLoadFrames) and
  /// reports progress. Null (and an error in the log) for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static const Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  /// Name of the scene at `buildIndex`; empty for an index outside the build list.
  static std::string_view GetSceneNameByBuildIndex(int buildIndex);
  /// How much of the named scene is available to load: 1 for a scene of the build list (a
  /// local build has everything), 0 for an unknown name.
  static float GetStreamProgressForLevel(std::string_view name);

 private:
  static void Request(int buildIndex, std::shared_ptr<AsyncOperation> operation);
};

}  // namespace fieldops
