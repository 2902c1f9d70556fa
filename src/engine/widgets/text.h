#pragma once
// Text: a label widget. What the terminal front end prints and tests read.

#include <string>
#include <string_view>

#include "engine/objects/component.h"

namespace fieldops {

class Text final : public Component {
 public:
  Text() = default;
  explicit Text(std::string_view text) : text_(text) {}

  const std::string& text() const { return text_; }
  /// Reuses the string's storage, so a counter rewritten every frame does not allocate once the
  /// text has been as long before.
  void SetText(std::string_view text) { text_.assign(text); }
  /// Writes `value` in plain decimal digits into the text's own storage: a counter rewritten
  /// every frame allocates nothing once the text has held that many digits.
  void SetNumber(int value);

  /// Whether a press landing on it stops here (engine/widgets/pointer_router.h); on by default. Only
  /// an object with its own RectTransform has an area to be pressed.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) {
    raycastTarget_ = on;
    detail::LayoutChanged();
  }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  /// Whether markup such as <color=red>...</color> is interpreted (on by default).
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool on) { supportRichText_ = on; }

  /// The text as a player reads it: with rich text on, markup tags (<b>, <color=red>, </color>,
  /// ...) are removed; anything else that contains '<' is kept as written.
  std::string plainText() const;
  /// The same, appended to `out` (which keeps its storage: readers that run every frame).
  void AppendPlainText(std::string& out) const;

 private:
  std::string text_;
  bool raycastTarget_ = true;
  Color color_ = Color::black();
  int fontSize_ = 14;
  bool supportRichText_ = true;
};

}  // namespace fieldops
