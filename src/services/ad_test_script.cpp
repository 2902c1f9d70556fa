/*
 * Connects the panel's widgets to two stored indices and a native ad object. Typed text goes
 * through one strict parser into an index, and a native button later copies nativeIndex to the ad
 * component before switching the object. Typing alone therefore leaves an ad already on screen as
 * it is until a native button is pressed.
 */
#include "services/ad_test_script.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "engine/debug.h"
#include "kits/ads/native_ad.h"

namespace fieldops {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// std::from_chars skips no spaces and refuses a leading plus, so both are removed first: " +7 "
// gives 7 and "-5" gives -5.
std::optional<int> ParseIndex(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;  // "+" alone, "+-5"
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // ec reports text without digits and values outside int. The pointer test catches trailing
  // characters: "12a" parses as 12 but stops at the "a", so it is refused.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Shared by both fields; the label opens the warning as well as the success line. Emptying a field
// counts as a failed parse, so the old index stays and a warning is logged.
void UpdateIndex(int& index, std::string_view text, std::string_view label) {
  const std::optional<int> parsed = ParseIndex(text);
  if (!parsed) {
    std::string warning(label);
    warning += " unchanged, not a whole number: \"";
    warning += text;
    warning += '"';
    Debug::LogWarning(warning);
    return;
  }
  index = *parsed;
  std::string line(label);
  line += std::to_string(index);
  Debug::Log(line);
}

}  // namespace

void AdTestScript::Start() {
  // Only widgets that are present get a listener, so a partly authored panel still works.
  if (Button* b = adTestUI.showbannerButton.get()) b->onClick.AddListener(this, [] {});
  if (Button* b = adTestUI.hidebannerButton.get()) b->onClick.AddListener(this, [] {});
  if (Button* b = adTestUI.shownativeButton.get()) {
    b->onClick.AddListener(this, [this] { ShowNative(true); });
  }
  if (Button* b = adTestUI.hidenativeButton.get()) {
    b->onClick.AddListener(this, [this] { ShowNative(false); });
  }
  if (InputField* f = adTestUI.bannerInputField.get()) {
    f->onValueChanged.AddListener(this,
                                  [this](const std::string& text) { UpdateBannerIndex(text); });
  }
  if (InputField* f = adTestUI.nativeInputField.get()) {
    f->onValueChanged.AddListener(this,
                                  [this](const std::string& text) { UpdateNativeIndex(text); });
  }
}

void AdTestScript::UpdateBannerIndex(std::string_view bannerValue) {
  UpdateIndex(bannerIndex, bannerValue, "banner index: ");
}

void AdTestScript::UpdateNativeIndex(std::string_view nativeValue) {
  UpdateIndex(nativeIndex, nativeValue, "native index:");
}

void AdTestScript::ShowBanner(bool show) { (void)show; }

void AdTestScript::ShowNative(bool show) {
  GameObject* go = adTestUI.nativeAd.get();
  if (go == nullptr) return;
  // The index is set before SetActive, so the component already holds it when its object is
  // switched on. Without the component the object is still shown or hidden.
  if (NativeAd* native = go->GetComponent<NativeAd>()) native->placementIndex = nativeIndex;
  go->SetActive(show);
}

}  // namespace fieldops
