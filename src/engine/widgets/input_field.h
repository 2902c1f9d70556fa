#pragma once
// InputField: a one-line text entry. onValueChanged hears every real change of the text,
// onEndEdit the text when the player finishes editing.

#include <string>
#include <string_view>

#include "engine/time/action_event.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class InputField final : public Selectable {
 public:
  InputField() = default;

  const std::string& text() const { return text_; }
  /// Sets the text (cut to characterLimit) and notifies onValueChanged when it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  /// Longest text in characters (UTF-8 code points); 0 means no limit. Lowering it cuts the
  /// current text (notifying on a change).
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  /// The player types `text` and confirms: SetText, then onEndEdit with the resulting text, when
  /// the field accepts input. Returns whether it did.
  bool Submit(std::string_view text);

  ActionEvent<const std::string&> onValueChanged;
  ActionEvent<const std::string&> onEndEdit;

 private:
  void Apply(std::string_view text, bool notify);

  std::string text_;
  int characterLimit_ = 0;
};

}  // namespace fieldops
