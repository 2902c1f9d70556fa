#pragma once
// HrefManager: opens the documents that a text-with-links widget on the same object links to.
// The addresses are authored per link name, so the consent text can point at a new terms page
// without a code change.

#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class TextWithLinks;

struct HyperLinkDetails {
  /// The link name written in the text (<link="terms">).
  std::string hyperlinkName;
  /// The document's address.
  std::string hyperlinkURL;
};

class HrefManager final : public Component {
 public:
  std::vector<HyperLinkDetails> hyperLinkDetails;

  /// Logs the click, then opens the address of the first entry named `hrefName` (exact,
  /// case-sensitive) through the engine's link opener. No entry: only the log line.
  void OnHrefClick(std::string_view hrefName);

  HrefManager() = default;
  HrefManager(const HrefManager& other) = default;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  Ref<TextWithLinks> links_;  // the widget subscribed to, so OnDisable removes from the same one
};

}  // namespace fieldops
