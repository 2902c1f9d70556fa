// The server against hostile peers, one table: every case attacks a fresh server and then the
// server must still serve the page and a well-behaved WebSocket, so no client can stop or crash it.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "serve/server_fixture.h"

namespace fieldops::serve::testing {
namespace {

using namespace std::chrono_literals;

// The name becomes the last part of the gtest name, so it must be unique and hold only letters,
// digits and underscores. The attack runs on the test's thread. An ASSERT_ inside it returns from
// the lambda only, so the checks that follow the attack still run.
struct HostileCase {
  const char* name;
  std::function<void(ServerFixture&)> attack;
};

// Sends the fixture's own Host, so the answer depends on the target alone. A connection closed
// without an answer gives 0, which matches no expected status.
void ExpectStatus(ServerFixture& fx, std::string_view target, int status) {
  EXPECT_EQ(HttpStatus(fx.port(), target, fx.host()), status) << target;
}

/// A frame header for a masked client text frame of `length` bytes (length < 65536).
std::string ClientFrameHeader(std::size_t length) {
  std::string header;
  // 0x81 is the final-fragment bit plus opcode 1, text.
  header.push_back(static_cast<char>(0x81));
  // Lengths up to 125 fit in the second byte beside the mask bit 0x80. The value 126 there means
  // that the next two bytes hold the length, high byte first: 1000 gives FE 03 E8.
  if (length < 126) {
    header.push_back(static_cast<char>(0x80 | length));
  } else {
    header.push_back(static_cast<char>(0x80 | 126));
    header.push_back(static_cast<char>((length >> 8) & 0xff));
    header.push_back(static_cast<char>(length & 0xff));
  }
  // The masking key. The explicit count of 4 appends exactly these bytes; the caller adds the
  // payload.
  header.append("\x01\x02\x03\x04", 4);
  return header;
}

const HostileCase kCases[] = {
    {"ForeignOriginIsRefused",
     [](ServerFixture& fx) {
       // Near misses matter most here: the right host and port under another scheme, and the right
       // host as the mere beginning of a longer name. A check by prefix would let the latter
       // through.
       for (const std::string& origin : {std::string("http://evil.example"), std::string("http://127.0.0.1:1"),
                                         "https://" + fx.host(), "http://" + fx.host() + ".evil.example",
                                         std::string("null"), std::string("")}) {
         EXPECT_EQ(UpgradeStatus(fx.port(), fx.host(), origin), 403) << origin;
       }
       EXPECT_EQ(OpenSocket(fx.port(), fx.host(), "http://evil.example"), nullptr);
       // A refused upgrade must not reach the handler at all, not even as an open followed by a
       // close.
       EXPECT_EQ(fx.handler.OpenCount(), 0u);
     }},
    {"OwnOriginsAndNoOriginAreAccepted",
     [](ServerFixture& fx) {
       EXPECT_NE(OpenSocket(fx.port(), fx.host(), fx.origin()), nullptr);
       EXPECT_NE(OpenSocket(fx.port(), fx.host(), "http://localhost:" + std::to_string(fx.port())), nullptr);
       // With nullopt no Origin header is sent, as with clients that are not browsers.
       EXPECT_NE(OpenSocket(fx.port(), fx.host(), std::nullopt), nullptr);
     }},
    {"ForeignHostIsRefused",
     [](ServerFixture& fx) {
       // A name that was made to resolve to this machine (DNS rebinding) names itself in Host.
       EXPECT_EQ(HttpStatus(fx.port(), "/", "rebind.example:" + std::to_string(fx.port())), 403);
       EXPECT_EQ(HttpStatus(fx.port(), "/", ""), 403);
       EXPECT_EQ(UpgradeStatus(fx.port(), "rebind.example", fx.origin()), 403);
       // A wrong Host is refused even without an Origin, so the Host check must not depend on the
       // Origin check.
       EXPECT_EQ(UpgradeStatus(fx.port(), "rebind.example", std::nullopt), 403);
       // The control: the same request with the right Host is accepted, so the refusals above come
       // from the Host.
       EXPECT_EQ(UpgradeStatus(fx.port(), fx.host(), fx.origin()), 101);
     }},
    {"TraversalFindsNothing",
     [](ServerFixture& fx) {
       // Plain, encoded and doubly encoded dots, an encoded NUL, broken escapes, backslashes and a
       // target without its leading slash. All get the 404 of an unknown name. "%252e" decodes
       // once to "%2e" and must not be decoded again.
       for (const char* target :
            {"/../CMakeLists.txt", "/..%2fCMakeLists.txt", "/%2e%2e/etc/passwd", "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
             "/js/../../etc/passwd", "//etc/passwd", "/js/%2e%2e/index.html", "/index.html%00.js", "/%zz",
             "/%", "/js\\..\\index.html", "/etc/passwd", "index.html", "/%252e%252e/etc/passwd"}) {
         ExpectStatus(fx, target, 404);
       }
       ExpectStatus(fx, "/", 200);
       // The query is not part of the file's name.
       ExpectStatus(fx, "/js/main.js?v=2", 200);
       // "%6a" is "j", so this names /js/main.js. It shows that escapes are decoded and that the
       // 404s above do not come from refusing every percent sign.
       ExpectStatus(fx, "/%6as/main.js", 200);
     }},
    {"OnlyGetAndHead",
     [](ServerFixture& fx) {
       EXPECT_EQ(HttpStatus(fx.port(), "/", fx.host(), nullptr, http::verb::delete_), 405);
       // Starts non-empty because HttpStatus overwrites it only after reading a whole response.
       std::string body = "unset";
       EXPECT_EQ(HttpStatus(fx.port(), "/", fx.host(), &body, http::verb::head), 200);
       EXPECT_TRUE(body.empty());
     }},
    {"OversizedMessageClosesTheConnection",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       // 65,537 bytes, one more than the limit. The next case sends exactly 65,536, so together
       // they fix the limit as inclusive.
       ws->write(asio::buffer(std::string(64 * 1024 + 1, 'x')));
       beast::flat_buffer buffer;
       beast::error_code error;
       ws->read(buffer, error);
       EXPECT_TRUE(error) << "the connection should be closed";
       // The predicate runs under the handler's lock, so it may read the vectors directly while
       // the server's thread adds to them.
       EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.closed.size() == 1; }));
       EXPECT_TRUE(fx.handler.messages.empty());
     }},
    {"AMessageOfExactlyTheLimitIsRead",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       ws->write(asio::buffer(std::string(64 * 1024, 'y')));
       EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.messages.size() == 1; }));
     }},
    {"GarbageInsteadOfHttp",
     [](ServerFixture& fx) {
       tcp::socket socket = Connect(fx.port());
       std::string garbage(5000, '\0');
       // A repeatable pattern that starts 7, 138, 13. As 131 is odd, every byte value occurs once
       // in each 256 bytes.
       for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) & 0xff);
       beast::error_code error;
       // A write error is tolerated, since the server may close before taking all the bytes. The
       // read below overwrites it, and only that result counts: even one byte of reply would fail
       // the case.
       asio::write(socket, asio::buffer(garbage), error);
       char byte;
       socket.read_some(asio::buffer(&byte, 1), error);
       EXPECT_TRUE(error) << "the server should drop a peer that speaks no HTTP";
     }},
    {"GarbageFramesAfterTheHandshake",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       // Unmasked frames, reserved opcodes and bits: a protocol violation the server must survive.
       const std::string garbage = "\x83\x05hello\xff\xff\xff\xff\x70\x00\x81\x7f\xff\xff\xff\xff\xff\xff\xff\xff";
       beast::error_code error;
       // Writing to the TCP socket below the WebSocket stream bypasses Beast's framing, which
       // would wrap and mask the bytes properly.
       asio::write(ws->next_layer(), asio::buffer(garbage), error);
       EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.closed.size() == 1; }));
     }},
    {"HalfSentFrameIsTimedOut",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       // The header announces 1000 bytes but only 10 follow, so the server is left waiting for 990
       // more.
       const std::string half = ClientFrameHeader(1000) + std::string(10, 'a');
       asio::write(ws->next_layer(), asio::buffer(half));
       // Meanwhile everyone else is served.
       ExpectStatus(fx, "/", 200);
       auto other = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(other, nullptr);
       other->write(asio::buffer(std::string("echo:still here")));
       beast::flat_buffer buffer;
       other->read(buffer);
       EXPECT_EQ(beast::buffers_to_string(buffer.data()), "still here");
       // Five seconds leaves ample room above the fixture's idle timeout of 600 ms.
       EXPECT_TRUE(fx.handler.WaitFor([&] { return !fx.handler.closed.empty(); }, 5s))
           << "a peer stuck in the middle of a frame should be dropped";
     }},
    {"HalfSentRequestIsTimedOut",
     [](ServerFixture& fx) {
       tcp::socket socket = Connect(fx.port());
       // Stops inside a header value, with no blank line to end the headers, so the request never
       // becomes complete. The fixture allows 400 ms for a request.
       const std::string half = "GET / HTTP/1.1\r\nHost: " + fx.host() + "\r\nX-Slow: ";
       asio::write(socket, asio::buffer(half));
       ExpectStatus(fx, "/", 200);
       char byte;
       beast::error_code error;
       socket.read_some(asio::buffer(&byte, 1), error);  // returns when the server gives up
       EXPECT_TRUE(error);
     }},
    {"HugeHeaderIsRefused",
     [](ServerFixture& fx) {
       tcp::socket socket = Connect(fx.port());
       const std::string request =
           "GET / HTTP/1.1\r\nHost: " + fx.host() + "\r\nX-Big: " + std::string(100000, 'h') + "\r\n\r\n";
       beast::error_code error;
       asio::write(socket, asio::buffer(request), error);
       char byte;
       socket.read_some(asio::buffer(&byte, 1), error);
       EXPECT_TRUE(error);
     }},
    {"AReaderThatStopsGetsFramesSkipped",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       // The client's handshake can finish before the server's thread has called OnOpen, so the id
       // must be waited for before front() is read.
       ASSERT_TRUE(fx.handler.WaitFor([&] { return fx.handler.opened.size() == 1; }));
       const ConnectionId id = fx.handler.opened.front();
       // 2,000 frames of 64 KiB (125 MiB) offered to a peer that reads none of them.
       const auto frame = std::make_shared<const std::string>(std::string(64 * 1024, 'f'));
       for (int round = 0; round < 20; ++round) {
         // Sends run on the server's loop. The pause after each hundred gives the loop time to
         // write to the socket between batches.
         fx.Run([&] {
           for (int i = 0; i < 100; ++i) fx.server().SendFrame(id, frame);
         });
         std::this_thread::sleep_for(2ms);
       }
       const std::uint64_t skipped = fx.Run([&] { return fx.server().framesSkipped(); });
       // More than 1,900 of 2,000 skipped means that fewer than 100 frames were ever taken up for
       // this peer.
       EXPECT_GT(skipped, 1900u) << "frames should be replaced, not queued";
       // Falling behind on frames must not cost the peer its connection, unlike the pile of
       // messages in the next case.
       EXPECT_EQ(fx.Run([&] { return fx.server().connections(); }), 1u);
       ExpectStatus(fx, "/", 200);
     }},
    {"AReaderThatStopsIsDroppedWhenMessagesPileUp",
     [](ServerFixture& fx) {
       auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
       ASSERT_NE(ws, nullptr);
       ASSERT_TRUE(fx.handler.WaitFor([&] { return fx.handler.opened.size() == 1; }));
       const ConnectionId id = fx.handler.opened.front();
       fx.Run([&] {
         // 62.5 MiB of messages in a single task, so the loop can do no other work between them.
         // Messages are not replaced as frames are, and the peer is dropped instead.
         for (int i = 0; i < 1000; ++i) fx.server().Send(id, std::string(64 * 1024, 'm'));
       });
       EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.closed.size() == 1; }));
     }},
};

class HostilePeer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePeer, ServerSurvivesAndStillServes) {
  // Port 0 in the test options lets the system choose a free port, so each case has a server of
  // its own.
  ServerFixture fx;
  GetParam().attack(fx);
  // Whatever the attack did, the page and a polite socket still work.
  ExpectStatus(fx, "/", 200);
  auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
  ASSERT_NE(ws, nullptr);
  // RecordingHandler sends back what follows "echo:", so the reply "ok" proves that messages
  // travel both ways.
  ws->write(asio::buffer(std::string("echo:ok")));
  beast::flat_buffer buffer;
  ws->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), "ok");
}

// Names each test after its row, so that a failure shows the case rather than an index.
INSTANTIATE_TEST_SUITE_P(Table, HostilePeer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& entry) { return std::string(entry.param.name); });


// The page's own timeouts, so that the hostile connections stay open for the whole test.
ServerOptions PatientOptions() {
  ServerOptions options = ServerFixture::TestOptions();
  options.requestTimeout = 20s;
  options.idleTimeout = 60s;
  options.roleTimeout = 2s;
  return options;
}

// 200 connections that never finish a request (reopened as they drop, in the attack this stands
// for) must not keep the page out: a newcomer is served at once, not after a timeout.
TEST(HostileCrowd, TwoHundredHalfOpenConnectionsLeaveThePageReachable) {
  ServerFixture fx(PatientOptions());
  std::vector<tcp::socket> stalled;
  const std::string half = "GET / HTTP/1.1\r\nHost: " + fx.host() + "\r\n";
  for (int i = 0; i < 200; ++i) {
    stalled.push_back(Connect(fx.port()));
    asio::write(stalled.back(), asio::buffer(half));
  }
  for (int i = 0; i < 12; ++i) ExpectStatus(fx, "/", 200);
  // Past the limit of connections at once, the oldest one waiting for a request makes way.
  for (int i = 0; i < 100; ++i) stalled.push_back(Connect(fx.port()));
  ExpectStatus(fx, "/", 200);
  EXPECT_LE(fx.Run([&] { return fx.server().httpSessions(); }), 256u);
  auto ws = OpenSocket(fx.port(), fx.host(), fx.origin());
  EXPECT_NE(ws, nullptr) << "the page's socket was kept out";
}

// Sockets that answer pings but never say what they are hold no place for long, and while they
// last a newcomer still gets in; the one that plays is never the one that makes way.
TEST(HostileCrowd, SocketsThatTakeNoRoleMakeWayAndAreDropped) {
  ServerFixture fx(PatientOptions());
  auto player = OpenSocket(fx.port(), fx.host(), fx.origin());
  ASSERT_NE(player, nullptr);
  player->write(asio::buffer(std::string("hello")));
  ASSERT_TRUE(fx.handler.WaitFor([&] { return fx.handler.messages.size() == 1; }));
  ASSERT_TRUE(fx.handler.WaitFor([&] { return fx.handler.opened.size() == 1; }));
  const ConnectionId playing = fx.handler.opened.front();
  fx.Run([&] { fx.server().Protect(playing, true); });
  std::vector<std::unique_ptr<WebSocket>> idle;
  for (int i = 0; i < 40; ++i) idle.push_back(OpenSocket(fx.port(), fx.host(), fx.origin()));
  auto late = OpenSocket(fx.port(), fx.host(), fx.origin());
  ASSERT_NE(late, nullptr) << "a newcomer was kept out by sockets without a role";
  late->write(asio::buffer(std::string("hello")));
  EXPECT_LE(fx.Run([&] { return fx.server().connections(); }), 32u);
  player->write(asio::buffer(std::string("echo:still playing")));
  beast::flat_buffer buffer;
  player->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), "still playing");
  // Without a role the rest go; the player and the newcomer stay.
  EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.closed.size() >= 40; }, 15s)) << fx.handler.CloseCount();
  EXPECT_EQ(fx.Run([&] { return fx.server().connections(); }), 2u);
}

// With a secret (serve --host), nothing is served to whoever does not show it: not the page, not
// a file, not the socket. The page's own address carries it; its later requests carry the cookie
// the first answer set.
TEST(HostileCrowd, WithASecretNothingIsServedWithoutIt) {
  ServerOptions options = ServerFixture::TestOptions();
  options.secret = "0123456789abcdef0123456789abcdef";
  ServerFixture fx(options);
  EXPECT_EQ(HttpStatus(fx.port(), "/", fx.host()), 403);
  EXPECT_EQ(HttpStatus(fx.port(), "/js/main.js", fx.host()), 403);
  EXPECT_EQ(HttpStatus(fx.port(), "/?token=0123456789abcdef0123456789abcdee", fx.host()), 403);
  EXPECT_EQ(HttpStatus(fx.port(), "/?token=", fx.host()), 403);
  EXPECT_EQ(UpgradeStatus(fx.port(), fx.host(), fx.origin()), 403);
  EXPECT_EQ(OpenSocket(fx.port(), fx.host(), std::nullopt), nullptr) << "a script without Origin became the player";
  std::string cookie;
  EXPECT_EQ(HttpStatus(fx.port(), "/?token=" + options.secret, fx.host(), nullptr, http::verb::get, {}, &cookie), 200);
  ASSERT_FALSE(cookie.empty());
  const std::string pair = cookie.substr(0, cookie.find(';'));
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_EQ(HttpStatus(fx.port(), "/js/main.js", fx.host(), nullptr, http::verb::get, pair), 200);
  EXPECT_EQ(HttpStatus(fx.port(), "/js/main.js", fx.host(), nullptr, http::verb::get, "other=1; " + pair), 200);
  auto ws = OpenSocket(fx.port(), fx.host(), fx.origin(), "/ws?token=" + options.secret);
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(fx.handler.WaitFor([&] { return fx.handler.opened.size() == 1; }));
}

}  // namespace
}  // namespace fieldops::serve::testing
