#include "engine/widgets/input_field.h"

namespace fieldops {

namespace {

// Cuts after `limit` code points without splitting a multi-byte sequence, so a name typed with
// accents never ends in half a character.
std::string_view CutToCodePoints(std::string_view text, int limit) {
  if (limit <= 0) return text;
  std::size_t i = 0;
  int count = 0;
  while (i < text.size()) {
    if (count == limit) return text.substr(0, i);
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) ++i;
    ++count;
  }
  return text;
}

}  // namespace

void InputField::Apply(std::string_view text, bool notify) {
  text = CutToCodePoints(text, characterLimit_);
  if (text == text_) return;
  text_.assign(text);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Apply(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Apply(text, false); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  const std::string current = text_;
  Apply(current, true);
}

bool InputField::Submit(std::string_view text) {
  if (!AcceptsInput()) return false;
  SetText(text);
  onEndEdit.Invoke(text_);
  return true;
}

}  // namespace fieldops
