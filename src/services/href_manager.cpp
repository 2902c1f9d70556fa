#include "services/href_manager.h"

#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "kits/links/text_with_links.h"

namespace fieldops {

// Subscribed on the first frame only, never again on a later activation: once its object has
// been hidden, this component no longer opens links.
void HrefManager::Start() {
  links_ = GetComponent<TextWithLinks>();
  if (TextWithLinks* links = links_.get()) {
    links->onLinkClick.AddListener(this, &HrefManager::OnHrefClick);
  }
}

void HrefManager::OnDisable() {
  if (TextWithLinks* links = links_.get()) {
    links->onLinkClick.RemoveListener(this, &HrefManager::OnHrefClick);
  }
}

void HrefManager::OnHrefClick(std::string_view hrefName) {
  std::string line = "Click on the ";
  line += hrefName;
  Debug::Log(line);
  for (const HyperLinkDetails& details : hyperLinkDetails) {
    if (details.hyperlinkName == hrefName) {
      Application::OpenURL(details.hyperlinkURL);
      return;
    }
  }
}

}  // namespace fieldops
