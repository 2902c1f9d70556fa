#pragma once
// TextWithLinks: a label whose text carries links, written as
//
//   By playing you accept our <link="terms">Terms</link> and <link="privacy">Privacy Policy</link>.
//
// (quotes around the name are optional). It keeps the marked-up text and writes what a player
// reads into the Text widget on the same object, the link markup removed and the labels kept,
// so everything that shows texts shows this one too. A tap on a link raises onLinkClick with the
// link's name; tests and the terminal front end tap with ClickLink(name).

#include <string>
#include <string_view>
#include <vector>

#include "engine/time/action_event.h"
#include "engine/objects/component.h"

namespace fieldops {

class Text;

struct TextLink {
  std::string name;   // what onLinkClick carries
  std::string label;  // the words the player taps
};

class TextWithLinks final : public Component {
 public:
  TextWithLinks() = default;
  explicit TextWithLinks(std::string_view markedUpText) : markup_(markedUpText) {}

  /// Raised with the link's name when a link is tapped.
  ActionEvent<std::string_view> onLinkClick;

  /// The text with its link markup.
  const std::string& text() const { return markup_; }
  /// Sets the marked-up text and shows it in the Text widget on the same object, if there is one.
  void SetText(std::string_view markedUpText);

  /// The links of the current text, in reading order.
  std::vector<TextLink> links() const;
  /// The text without link markup, as the player reads it.
  std::string displayText() const;

  /// Taps the first link called `name` (exact, case-sensitive): raises onLinkClick when the
  /// text has such a link and the widget is showing and enabled. Returns whether it was raised.
  bool ClickLink(std::string_view name);

 protected:
  void Awake() override;

 private:
  void Show();

  std::string markup_;
};

}  // namespace fieldops
