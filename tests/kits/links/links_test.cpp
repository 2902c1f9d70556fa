/*
 * Checks how link markup becomes plain display text plus a list of named links, and how a click on
 * a name reaches listeners. MakeWidget builds an object with a text widget and the link component,
 * then subscribes a listener that collects the names in a shared list. Tests compare that list,
 * the shown text and the result of ClickLink, which tells whether a click was accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/text.h"
#include "kits/links/text_with_links.h"

namespace fieldops {
namespace {

// Covers a quoted and an unquoted name in one string; both must come out without quotes.
constexpr std::string_view kConsent =
    "Read our <link=\"terms\">Terms</link> and <link=privacy>Privacy Policy</link>.";

class LinksTest : public ::testing::Test {
 protected:
  TextWithLinks& MakeWidget(std::string_view markup) {
    GameObject& go = GameObject::Create("Consent");
    // Each call overwrites this pointer, so it refers to the newest widget, while the list of
    // clicks goes on growing.
    text = &go.AddComponent<Text>();
    TextWithLinks& links = go.AddComponent<TextWithLinks>(markup);
    // The name arrives as a view, so it is copied into a string that outlives the call.
    links.onLinkClick.AddListener([this](std::string_view name) { clicked.emplace_back(name); });
    return links;
  }
  Engine engine;
  Text* text = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(LinksTest, ShowsLabelsWithoutMarkupInTheTextWidget) {
  TextWithLinks& links = MakeWidget(kConsent);
  EXPECT_EQ(text->text(), "Read our Terms and Privacy Policy.");
  // Held as a separate vector, so these entries do not depend on the later SetText.
  const std::vector<TextLink> found = links.links();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "terms");
  EXPECT_EQ(found[0].label, "Terms");
  EXPECT_EQ(found[1].name, "privacy");
  links.SetText("Plain");
  EXPECT_EQ(text->text(), "Plain");
  EXPECT_TRUE(links.links().empty());
}

TEST_F(LinksTest, ClickRaisesTheLinkNameExactlyAndOnlyForItsOwnLinks) {
  TextWithLinks& links = MakeWidget(kConsent);
  EXPECT_TRUE(links.ClickLink("privacy"));
  EXPECT_FALSE(links.ClickLink("Privacy")) << "names are case-sensitive";
  EXPECT_FALSE(links.ClickLink("Terms")) << "a label is not a name";
  EXPECT_FALSE(links.ClickLink("cookies"));
  // The three refused clicks must raise no event at all, not merely return false.
  EXPECT_EQ(clicked, std::vector<std::string>{"privacy"});
}

TEST_F(LinksTest, HiddenOrDisabledWidgetCannotBeClicked) {
  TextWithLinks& links = MakeWidget(kConsent);
  links.gameObject().SetActive(false);
  EXPECT_FALSE(links.ClickLink("terms"));
  // Switched back on first, so the next refusal can only come from the disabled component.
  links.gameObject().SetActive(true);
  links.SetEnabled(false);
  EXPECT_FALSE(links.ClickLink("terms"));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(LinksTest, ListenerMayReplaceTheTextItWasCalledFor) {
  TextWithLinks& links = MakeWidget(kConsent);
  // Runs after the fixture's own listener, and both add the name, hence "terms" twice.
  links.onLinkClick.AddListener([&](std::string_view name) {
    links.SetText("Thanks");
    clicked.emplace_back(name);  // still readable after the markup it came from is gone
  });
  EXPECT_TRUE(links.ClickLink("terms"));
  EXPECT_EQ(clicked, (std::vector<std::string>{"terms", "terms"}));
}

TEST_F(LinksTest, MalformedMarkupStaysReadable) {
  struct Case {
    std::string_view markup;
    std::string_view shown;
    std::vector<std::string> names;
  };
  // An unclosed link runs to the end of the text, a tag without its '>' stays as plain text and
  // makes no link, an empty name still counts as a link, and tags of other kinds pass through
  // untouched.
  const Case cases[] = {
      {"a <link=x>open to the end", "a open to the end", {"x"}},
      {"a <link=broken", "a <link=broken", {}},
      {"<link=''>empty</link>!", "empty!", {""}},
      {"<b>bold</b> <link=\"k\">k</link>", "<b>bold</b> k", {"k"}},
  };
  for (const Case& c : cases) {
    TextWithLinks& links = MakeWidget(c.markup);
    EXPECT_EQ(text->text(), c.shown) << c.markup;
    std::vector<std::string> names;
    for (const TextLink& l : links.links()) names.push_back(l.name);
    EXPECT_EQ(names, c.names) << c.markup;
  }
}

TEST_F(LinksTest, WorksWithoutATextWidget) {
  GameObject& go = GameObject::Create("Bare");
  // With no widget to write to, the stripped text is read from the component itself, and clicks
  // still work.
  TextWithLinks& links = go.AddComponent<TextWithLinks>(kConsent);
  EXPECT_EQ(links.displayText(), "Read our Terms and Privacy Policy.");
  EXPECT_TRUE(links.ClickLink("terms"));
}

}  // namespace
}  // namespace fieldops
