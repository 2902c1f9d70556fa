/*
 * Turns scene names and build indices into one pending load on the engine state, and answers
 * questions about the build list. The load calls look the scene up first, log an unknown one, and
 * otherwise hand over to Request; no scene is built or torn down here. An asynchronous load
 * differs in carrying an operation that the caller shares. The queries also work without an engine
 * and then give neutral answers.
 */
#include "engine/objects/scene_manager.h"

#include <string>

#include "engine/internal/engine_state.h"

namespace fieldops {
namespace {

// Returns the first match, so if two entries share a name the later one can be reached by index
// only.
int IndexOf(const Engine::State& s, std::string_view name) {
  for (std::size_t i = 0; i < s.build.size(); ++i) {
    if (s.build[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool ValidIndex(const Engine::State& s, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < s.build.size();
}

void LogUnknownScene(std::string_view name) {
  std::string line = "Scene '";
  line.append(name).append("' couldn't be loaded because it is not in the build list");
  Debug::LogError(line);
}

void LogUnknownScene(int buildIndex) {
  std::string line = "Scene with build index ";
  line.append(std::to_string(buildIndex))
      .append(" couldn't be loaded because it is not in the build list");
  Debug::LogError(line);
}

}  // namespace

void SceneManager::Request(int index, std::shared_ptr<AsyncOperation> operation) {
  Engine::State& s = detail::CurrentState();
  // The newest request wins; an asynchronous one it replaces is over.
  if (s.pending && s.pending->operation) s.pending->operation->done_ = true;
  Engine::State::PendingLoad load;
  load.buildIndex = index;
  load.operation = std::move(operation);
  // Tests load.operation because the parameter has just been moved from. A plain load waits no
  // extra frames.
  load.framesLeft = load.operation ? s.asyncLoadFrames : 0;
  s.pending = std::move(load);
}

void SceneManager::LoadScene(std::string_view name) {
  Engine::State& s = detail::CurrentState();
  int index = IndexOf(s, name);
  // Leaving before Request means a mistyped name does not cancel a load that is already pending.
  if (index < 0) {
    LogUnknownScene(name);
    return;
  }
  Request(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
  Engine::State& s = detail::CurrentState();
  if (!ValidIndex(s, buildIndex)) {
    LogUnknownScene(buildIndex);
    return;
  }
  Request(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  Engine::State& s = detail::CurrentState();
  int index = IndexOf(s, name);
  if (index < 0) {
    LogUnknownScene(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  // The pending load and the caller now own the operation together, so it stays valid for the
  // caller even after a newer request replaces the load.
  Request(index, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  Engine::State& s = detail::CurrentState();
  if (!ValidIndex(s, buildIndex)) {
    LogUnknownScene(buildIndex);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Request(buildIndex, op);
  return op;
}

const Scene& SceneManager::GetActiveScene() {
  // Has static storage because the function returns a reference, which must outlive the call when
  // there is no engine.
  static const Scene none{"", -1};
  Engine* e = Engine::currentOrNull();
  return e != nullptr ? e->state().activeScene : none;
}

int SceneManager::sceneCountInBuildSettings() {
  Engine* e = Engine::currentOrNull();
  return e != nullptr ? static_cast<int>(e->state().build.size()) : 0;
}

std::string_view SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
  Engine* e = Engine::currentOrNull();
  if (e == nullptr || !ValidIndex(e->state(), buildIndex)) return {};
  return e->state().build[static_cast<std::size_t>(buildIndex)].name;
}

float SceneManager::GetStreamProgressForLevel(std::string_view name) {
  Engine* e = Engine::currentOrNull();
  return (e != nullptr && IndexOf(e->state(), name) >= 0) ? 1.0f : 0.0f;
}

}  // namespace fieldops
