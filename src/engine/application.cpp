/*
 * Routes link requests to the installed opener, or to a recording one when none is set, and quit
 * requests to the current engine.
 */
#include "engine/application.h"

#include "engine/debug.h"
#include "engine/engine.h"

namespace fieldops {
namespace {

// Returned by reference so that SetLinkOpener can assign through it.
std::shared_ptr<LinkOpener>& Current() {
  static std::shared_ptr<LinkOpener> opener;
  return opener;
}

}  // namespace

void RecordingLinkOpener::Open(std::string_view url) {
  opened_.emplace_back(url);
  Debug::Log(std::string("Open link: ") + std::string(url));
}

void Application::OpenURL(std::string_view url) {
  if (Current()) {
    Current()->Open(url);
  } else {
    defaultLinkOpener().Open(url);
  }
}

void Application::SetLinkOpener(std::shared_ptr<LinkOpener> opener) { Current() = std::move(opener); }

RecordingLinkOpener& Application::defaultLinkOpener() {
  static RecordingLinkOpener opener;
  return opener;
}

void Application::Quit() {
  // With no current engine the request is dropped.
  if (Engine* engine = Engine::currentOrNull()) engine->Quit();
}

}  // namespace fieldops
