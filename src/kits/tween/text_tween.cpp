/*
 * Blends a widget's text into an end string by cutting both into tokens and joining the reached
 * part of one to the remainder of the other. Animate finds or adds the component, copies in the
 * settings and calls Restart, which takes a snapshot of the text on show. Update then adds scaled
 * time and writes TextAt for the current progress, until progress reaches 1 and Complete writes
 * the end text.
 */
#include "kits/tween/text_tween.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/time/time.h"

namespace fieldops {

namespace {

// The markup the engine's text widget interprets; anything else in angle brackets is text.
bool IsMarkupTag(std::string_view tag) {
  // The slash is dropped and the name ends at the equals sign, so "/color" and "color=red" both
  // compare as "color". The match is exact and case-sensitive: "B" stays visible text.
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const std::string_view name = tag.substr(0, tag.find('='));
  constexpr std::array<std::string_view, 6> kNames = {"b", "i", "size", "color", "material", "quad"};
  for (std::string_view n : kNames) {
    if (name == n) return true;
  }
  return false;
}

// Bytes of the character starting with `lead`; a stray byte counts as one character.
std::size_t CharLength(unsigned char lead) {
  // Bytes 0x80 to 0xC1 and 0xF5 upwards cannot start a UTF-8 character; they give 1, so Tokenize
  // still moves forward. For example, 0xE2 gives 3 and 0xF8 gives 1.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The text is a view into the string given to Tokenize, so that string must stay alive and
// unchanged while the tokens are in use.
struct Token {
  std::string_view text;
  bool tag = false;
};

// Characters and (with rich text) whole tags, in order.
std::vector<Token> Tokenize(std::string_view s, bool richText) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos && IsMarkupTag(s.substr(i + 1, close - i - 1))) {
        out.push_back(Token{s.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    // Capped at the bytes left, so a character cut short at the end of the string is not read past
    // it.
    const std::size_t n = std::min(CharLength(static_cast<unsigned char>(s[i])), s.size() - i);
    out.push_back(Token{s.substr(i, n), false});
    i += n;
  }
  return out;
}

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAll =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

TextTween& TextTween::Animate(Text& target, std::string_view endText, float duration,
                              bool richTextEnabled, ScrambleMode scrambleMode,
                              std::string_view scrambleChars) {
  TextTween* tween = target.GetComponent<TextTween>();
  if (tween == nullptr) tween = &target.gameObject().AddComponent<TextTween>();
  tween->target = &target;
  tween->endText.assign(endText);
  tween->duration = duration;
  tween->richTextEnabled = richTextEnabled;
  tween->scrambleMode = scrambleMode;
  tween->scrambleChars.assign(scrambleChars);
  tween->Restart();
  return *tween;
}

void TextTween::Restart() {
  Text* text = target.get();
  if (text == nullptr) {
    playing_ = false;
    return;
  }
  startText_ = text->text();
  elapsed_ = 0.0f;
  playing_ = true;
}

void TextTween::Complete() {
  if (!playing_) return;
  playing_ = false;
  if (Text* text = target.get()) text->SetText(endText);
}

char TextTween::ScrambleChar() {
  std::string_view set = kAll;
  switch (scrambleMode) {
    case ScrambleMode::Uppercase: set = kUpper; break;
    case ScrambleMode::Lowercase: set = kLower; break;
    case ScrambleMode::Numerals: set = kDigits; break;
    case ScrambleMode::Custom:
      if (!scrambleChars.empty()) set = scrambleChars;
      break;
    case ScrambleMode::None:
    case ScrambleMode::All: break;
  }
  // A private generator: scrambled letters are decoration, and drawing them from the engine's
  // seeded generator would shift every later gameplay draw of a seeded run.
  scrambleState_ ^= scrambleState_ << 13;
  scrambleState_ ^= scrambleState_ >> 17;
  scrambleState_ ^= scrambleState_ << 5;
  // The set is not empty here, since Custom without characters keeps kAll, so the remainder is
  // defined. The state starts nonzero, and the shift steps cannot turn a nonzero state into zero,
  // where it would stick.
  return set[scrambleState_ % set.size()];
}

std::string TextTween::TextAt(std::string_view from, float progress) {
  // Written as a negation so that a NaN progress also gives the end text.
  if (!(progress < 1.0f)) return endText;
  if (!(progress > 0.0f)) progress = 0.0f;
  const std::vector<Token> end = Tokenize(endText, richTextEnabled);
  std::size_t visible = 0;
  for (const Token& t : end) visible += t.tag ? 0 : 1;
  // Tags are not counted. With 10 characters, progress 0.25 gives 2.5, which rounds to 3 reached.
  const auto reached =
      static_cast<std::size_t>(std::lround(static_cast<double>(visible) * progress));

  const bool scramble = scrambleMode != ScrambleMode::None;
  std::string out;
  std::size_t index = 0;
  for (const Token& t : end) {
    if (t.tag || index < reached) {
      out.append(t.text);
    } else if (scramble) {
      out.push_back(ScrambleChar());  // in place, so it takes the markup around it
    }
    if (!t.tag) ++index;
  }
  if (scramble) return out;
  index = 0;
  for (const Token& t : Tokenize(from, richTextEnabled)) {
    // The old text's tags are dropped, and what is left of it goes after all of the end text's
    // tags. With 3 reached, "abcde" adds "de".
    if (t.tag) continue;
    if (index++ >= reached) out.append(t.text);
  }
  return out;
}

void TextTween::Update() {
  if (!playing_) return;
  Text* text = target.get();
  if (text == nullptr) {
    playing_ = false;
    return;
  }
  elapsed_ += Time::deltaTime();
  const float progress = duration > 0.0f ? elapsed_ / duration : 1.0f;
  if (progress >= 1.0f) {
    Complete();
    return;
  }
  text->SetText(TextAt(startText_, progress));
}

}  // namespace fieldops
