#pragma once
// TextTween: turns a text widget's text into `endText` over `duration` seconds of scaled game
// time, one character at a time from the left. Until a character is reached the widget shows
// what it showed before at that place, or, with a scramble mode, a random character from that
// mode's set.
//
// With rich text on, markup tags of the end text (<color=red>, </b>, ...) are written whole from
// the first frame and take no time, so the widget never shows half a tag.
//
// The tween is a component on the text's own object: it lives, pauses and dies with the widget.
// Animate() reuses that component, so a second tween on the same text replaces the first.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

enum class ScrambleMode : unsigned char {
  None,       // the old text shows until it is overwritten
  All,        // letters of both cases and digits
  Uppercase,  // A-Z
  Lowercase,  // a-z
  Numerals,   // 0-9
  Custom,     // the characters of scrambleChars (All when it is empty)
};

class TextTween final : public Component {
 public:
  Ref<Text> target;
  std::string endText;
  float duration = 1.0f;
  bool richTextEnabled = true;
  ScrambleMode scrambleMode = ScrambleMode::None;
  std::string scrambleChars;

  /// Starts a text tween on `target` from its current text. A duration of 0 or less shows the
  /// end text on the first frame.
  static TextTween& Animate(Text& target, std::string_view endText, float duration,
                            bool richTextEnabled = true,
                            ScrambleMode scrambleMode = ScrambleMode::None,
                            std::string_view scrambleChars = {});

  /// Plays again from the target's current text.
  void Restart();
  /// Shows the end text at once and stops.
  void Complete();
  bool isPlaying() const { return playing_; }

  /// The text shown at `progress` (0..1) between `from` and the end text; what the frame writes.
  std::string TextAt(std::string_view from, float progress);

 protected:
  void Update() override;

 private:
  char ScrambleChar();

  std::string startText_;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  std::uint32_t scrambleState_ = 0x9E3779B9u;
};

}  // namespace fieldops
