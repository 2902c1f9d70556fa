// A reload of the page: every file carries its entity tag, and a request that names the tag it
// holds gets 304 without the body; a stale, foreign or malformed tag gets the file whole.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "serve/entity_tag.h"
#include "serve/server_fixture.h"

namespace fieldops::serve {
namespace {

using testing::Connect;
using testing::ServerFixture;

// One reply reduced to what the tests compare. Status 0 means the exchange itself failed, since
// Fetch returns the struct untouched when the write or read reports an error.
struct Answer {
  int status = 0;
  std::string body;
  std::string entityTag;
  std::string cacheControl;
  bool hasLength = false;
};

// Sends one request on a fresh connection and blocks until the reply is read. A nullopt noneMatch
// leaves If-None-Match out altogether, while an empty string would still send the field with no
// value.
Answer Fetch(unsigned short port, const std::string& host, std::string_view target,
             const std::optional<std::string>& noneMatch, http::verb verb = http::verb::get) {
  tcp::socket socket = Connect(port);
  http::request<http::empty_body> request{verb, ToBeast(target), 11};
  // The server answers 403 to a Host that is not its own, so callers pass the fixture's.
  request.set(http::field::host, ToBeast(host));
  if (noneMatch) request.set(http::field::if_none_match, ToBeast(*noneMatch));
  beast::error_code error;
  http::write(socket, request, error);
  Answer answer;
  if (error) return answer;
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // A HEAD reply may announce a Content-Length yet carry no body; without this the parser would
  // wait for bytes that never come.
  parser.skip(verb == http::verb::head);
  http::read(socket, buffer, parser, error);
  if (error) return answer;
  const auto& response = parser.get();
  answer.status = static_cast<int>(response.result_int());
  answer.body = response.body();
  // An absent field reads as an empty string, so a missing tag shows up as a failed comparison.
  answer.entityTag = std::string(FromBeast(response[http::field::etag]));
  answer.cacheControl = std::string(FromBeast(response[http::field::cache_control]));
  answer.hasLength = response.find(http::field::content_length) != response.end();
  return answer;
}

TEST(Revalidation, AFileHeldAlreadyCostsNoBody) {
  ServerFixture fixture;
  const Answer first = Fetch(fixture.port(), fixture.host(), "/js/main.js", std::nullopt);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "export const ok = true;\n");
  EXPECT_EQ(first.entityTag, EntityTagOf("export const ok = true;\n"));
  EXPECT_EQ(first.cacheControl, "no-cache");

  // Only the GET round proves that the body was withheld, because for HEAD the parser skips it
  // anyway.
  for (const http::verb verb : {http::verb::get, http::verb::head}) {
    const Answer again = Fetch(fixture.port(), fixture.host(), "/js/main.js", first.entityTag, verb);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(again.entityTag, first.entityTag);
    EXPECT_EQ(again.cacheControl, "no-cache");
  }
  // The index's tag is its own: naming another file's tag gets the index whole.
  const Answer index = Fetch(fixture.port(), fixture.host(), "/", first.entityTag);
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<!doctype html><title>page</title>");
  EXPECT_NE(index.entityTag, first.entityTag);
}

TEST(Revalidation, AnyOtherTagOrAMalformedHeaderGetsTheFileWhole) {
  ServerFixture fixture;
  const std::string tag = EntityTagOf("export const ok = true;\n");
  const std::string unterminated = tag.substr(0, tag.size() - 1);
  const std::string huge(3000, 'x');
  // The third header does contain the right tag, but the unquoted item before it spoils the whole
  // list, so the answer is 200 and not 304. The last one is only commas and names no tag.
  for (const std::string& header : {std::string("\"stale\""), unterminated, std::string("garbage, ") + tag,
                                    std::string("\"\xff\xfe\""), huge, std::string(",,,")}) {
    const Answer answer = Fetch(fixture.port(), fixture.host(), "/js/main.js", header);
    EXPECT_EQ(answer.status, 200) << header;
    EXPECT_EQ(answer.body, "export const ok = true;\n") << header;
    EXPECT_EQ(answer.entityTag, tag) << header;
  }
  // And the server still answers as before.
  EXPECT_EQ(Fetch(fixture.port(), fixture.host(), "/js/main.js", tag).status, 304);
}

}  // namespace
}  // namespace fieldops::serve
