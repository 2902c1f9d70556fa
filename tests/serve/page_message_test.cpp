// Reading the page's messages: every malformed one is refused with a reason naming what is
// wrong, every well-formed one reads as what it says.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "serve/page_message.h"

namespace fieldops::serve {
namespace {

// Both are C strings, so a message in this table ends at its first NUL byte.
struct Refused {
  const char* text;
  const char* reason;  // a fragment of the error
};

TEST(PageMessage, MalformedMessagesAreRefusedWithAReason) {
  // 100,000 balanced brackets are valid JSON, so this must be refused for its depth and not its
  // syntax. A reader that recursed without a limit could exhaust the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The rows go from text that is not JSON, through JSON that is no object and a bad type, to
  // single bad fields. 1e12 is a valid number but too large a width, and 1e300 does not even fit a
  // float. The last row borrows the buffer of `deep`, which must therefore outlive the table.
  const Refused cases[] = {
      {"", "not JSON"},
      {"{", "not JSON"},
      {"\xff\xfe garbage", "not JSON"},
      {"[1,2]", "object"},
      {"\"press\"", "object"},
      {"{}", "type"},
      {"{\"type\":7}", "type"},
      {"{\"type\":\"launch_missiles\"}", "unknown"},
      {"{\"type\":\"press\"}", "'key' is missing"},
      {"{\"type\":\"press\",\"key\":12}", "'key' must be a string"},
      {"{\"type\":\"press\",\"key\":\"\"}", "'key'"},
      {"{\"type\":\"hello\",\"version\":1,\"width\":0,\"height\":390}", "'width'"},
      {"{\"type\":\"hello\",\"version\":1,\"width\":1e12,\"height\":390}", "'width'"},
      {"{\"type\":\"hello\",\"version\":99,\"width\":844,\"height\":390}", "version"},
      {"{\"type\":\"move\",\"x\":2,\"y\":0}", "'x'"},
      {"{\"type\":\"move\",\"x\":\"left\",\"y\":0}", "'x'"},
      {"{\"type\":\"pointer\",\"phase\":\"hover\",\"id\":1,\"x\":1,\"y\":1}", "'phase'"},
      {"{\"type\":\"pointer\",\"phase\":\"down\",\"id\":1.5,\"x\":1,\"y\":1}", "'id'"},
      {"{\"type\":\"hold\",\"key\":\"nuke\",\"down\":true}", "'key'"},
      {"{\"type\":\"hold\",\"key\":\"fire\",\"down\":1}", "'down'"},
      {"{\"type\":\"watch\",\"on\":true,\"speed\":100}", "'speed'"},
      {"{\"type\":\"look\",\"dx\":1e300,\"dy\":0}", "'dx'"},
      {deep.c_str(), "nested"},
  };
  for (const Refused& refused : cases) {
    const PageMessageResult result = ReadPageMessage(refused.text);
    EXPECT_FALSE(result.message.has_value()) << refused.text;
    // Looks for a fragment, so the wording around it may change as long as the field or problem is
    // still named.
    EXPECT_NE(result.error.find(refused.reason), std::string::npos)
        << std::string(refused.text).substr(0, 80) << " gave: " << result.error;
  }
}

TEST(PageMessage, WellFormedMessagesReadAsTheySay) {
  // Uses EXPECT_ because ASSERT_ cannot return from a lambda that yields a value. On failure it
  // falls back to Back, and the std::get at the call then throws, which gtest reports as a failed
  // test.
  auto read = [](const char* text) {
    PageMessageResult result = ReadPageMessage(text);
    EXPECT_TRUE(result.message.has_value()) << text << ": " << result.error;
    return result.message.value_or(page::Back{});
  };
  const auto hello = std::get<page::Hello>(read(R"({"type":"hello","version":1,"width":844,"height":390,"touch":true})"));
  EXPECT_EQ(hello.width, 844);
  EXPECT_EQ(hello.height, 390);
  EXPECT_TRUE(hello.touch);
  // The key must come through unchanged, slash and number sign included.
  EXPECT_EQ(std::get<page::Press>(read(R"({"type":"press","key":"Canvas/Play#12"})")).key, "Canvas/Play#12");
  const auto pointer = std::get<page::Pointer>(read(R"({"type":"pointer","phase":"up","id":3,"x":10.5,"y":20})"));
  EXPECT_EQ(pointer.phase, page::PointerPhase::Up);
  EXPECT_EQ(pointer.id, 3);
  EXPECT_FLOAT_EQ(pointer.x, 10.5f);
  const auto hold = std::get<page::Hold>(read(R"({"type":"hold","key":"grenade","down":true})"));
  EXPECT_EQ(hold.key, page::HeldKey::Grenade);
  EXPECT_TRUE(hold.down);
  // The message gives no speed, so this checks the default of 1.
  EXPECT_FLOAT_EQ(std::get<page::Watch>(read(R"({"type":"watch","on":true})")).speed, 1.0f);
  // Unknown members are ignored, even nested ones, so a page may send more than the reader knows.
  EXPECT_TRUE(std::holds_alternative<page::Background>(read(R"({"type":"background","extra":[1,{"a":2}]})")));
  EXPECT_FLOAT_EQ(std::get<page::SetValue>(read(R"({"type":"set","key":"Volume","value":0.25})")).value, 0.25f);
}

}  // namespace
}  // namespace fieldops::serve
