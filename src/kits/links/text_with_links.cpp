#include "kits/links/text_with_links.h"

#include "engine/objects/game_object.h"
#include "engine/widgets/text.h"

namespace fieldops {

namespace {

constexpr std::string_view kOpen = "<link=";
constexpr std::string_view kClose = "</link>";

// Walks the markup, calling plain(text) for text outside and inside links and
// link(name, label) once per link. A "<link=" without its '>' is plain text.
template <class Plain, class Link>
void Parse(std::string_view s, Plain plain, Link link) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t open = s.find(kOpen, i);
    if (open == std::string_view::npos) break;
    const std::size_t nameEnd = s.find('>', open + kOpen.size());
    if (nameEnd == std::string_view::npos) break;
    plain(s.substr(i, open - i));
    std::string_view name = s.substr(open + kOpen.size(), nameEnd - open - kOpen.size());
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front()) {
      name = name.substr(1, name.size() - 2);
    }
    // An unclosed link runs to the end of the text.
    const std::size_t labelStart = nameEnd + 1;
    std::size_t close = s.find(kClose, labelStart);
    const std::string_view label =
        s.substr(labelStart, (close == std::string_view::npos ? s.size() : close) - labelStart);
    plain(label);
    link(name, label);
    i = close == std::string_view::npos ? s.size() : close + kClose.size();
  }
  if (i < s.size()) plain(s.substr(i));
}

}  // namespace

void TextWithLinks::Awake() { Show(); }

void TextWithLinks::SetText(std::string_view markedUpText) {
  markup_.assign(markedUpText);
  Show();
}

void TextWithLinks::Show() {
  if (Text* text = GetComponent<Text>()) text->SetText(displayText());
}

std::vector<TextLink> TextWithLinks::links() const {
  std::vector<TextLink> out;
  Parse(
      markup_, [](std::string_view) {},
      [&](std::string_view name, std::string_view label) {
        out.push_back(TextLink{std::string(name), std::string(label)});
      });
  return out;
}

std::string TextWithLinks::displayText() const {
  std::string out;
  out.reserve(markup_.size());
  Parse(
      markup_, [&](std::string_view plain) { out.append(plain); },
      [](std::string_view, std::string_view) {});
  return out;
}

bool TextWithLinks::ClickLink(std::string_view name) {
  if (!isActiveAndEnabled()) return false;
  bool found = false;
  Parse(
      markup_, [](std::string_view) {},
      [&](std::string_view linkName, std::string_view) { found = found || linkName == name; });
  if (!found) return false;
  // The name outlives the listeners: it is copied out of the markup, which a listener may
  // replace (a link that changes the text).
  const std::string clicked(name);
  onLinkClick.Invoke(clicked);
  return true;
}

}  // namespace fieldops
