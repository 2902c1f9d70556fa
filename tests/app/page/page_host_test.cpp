// The page host behind a real server, with a watcher that stops reading: its messages pile up
// until the server drops it, and that happens in the middle of a message to every page. The
// pages that read must each get every message exactly once, in order, before and after.

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "app/page/page_host.h"
#include "serve/server_fixture.h"
#include "support/data_folder.h"

namespace fieldops {
namespace {

using namespace std::chrono_literals;
using serve::testing::OpenSocket;
using serve::testing::WebSocket;

/// A page that reads everything and keeps the speeds of the watch notes it was sent.
class ReadingPage {
 public:
  explicit ReadingPage(std::unique_ptr<WebSocket> socket) : socket_(std::move(socket)) {
    thread_ = std::thread([this] {
      if (socket_ == nullptr) return;
      serve::beast::flat_buffer buffer;
      for (;;) {
        serve::beast::error_code error;
        socket_->read(buffer, error);
        if (error) return;
        const auto message = nlohmann::json::parse(serve::beast::buffers_to_string(buffer.data()), nullptr, false);
        buffer.consume(buffer.size());
        if (message.value("type", "") != "watch") continue;
        if (!message.value("on", false)) return;  // the test's last note
        std::lock_guard lock(mutex_);
        speeds_.push_back(message.value("speed", 0.0f));
        count_ = speeds_.size();
      }
    });
  }
  ~ReadingPage() {
    if (thread_.joinable()) thread_.join();
  }
  ReadingPage(const ReadingPage&) = delete;
  ReadingPage& operator=(const ReadingPage&) = delete;

  std::size_t count() const { return count_; }
  /// Waits for the last note and returns the speeds.
  std::vector<float> Finish() {
    thread_.join();
    std::lock_guard lock(mutex_);
    return speeds_;
  }

 private:
  std::unique_ptr<WebSocket> socket_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<float> speeds_;
  std::atomic<std::size_t> count_{0};
};

TEST(PageHostTest, AWatcherThatStopsReadingIsDroppedWithoutDisturbingTheOthers) {
  testing::DataFolder data;
  HostOptions options;
  options.dataDir = data.path().string();
  GameHost host(options, GameRegistrar{});
  PlayerDriver driver;
  PageHost pages(host, driver);

  serve::asio::io_context io;
  serve::ServerOptions serverOptions;
  serverOptions.port = 0;
  // Long enough that the silent watcher is dropped for its pile of messages, not for silence, nor
  // (these pages send no hello) for taking no role, however slowly a loaded machine runs it.
  serverOptions.idleTimeout = 600s;
  serverOptions.roleTimeout = 600s;
  serve::Server server(io, serverOptions, serve::StaticFiles{}, pages);
  pages.Attach(server);
  server.Start();
  std::thread loop([&io] {
    auto work = serve::asio::make_work_guard(io);
    io.run();
  });
  const auto onLoop = [&io](auto work) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    serve::asio::post(io, [&task] { task(); });
    return result.get();
  };
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  const auto open = [&] {
    auto socket = OpenSocket(server.port(), address, "http://" + address);
    EXPECT_NE(socket, nullptr);
    return socket;
  };

  // The player, then the silent watcher (first among the watchers), then two that read.
  ReadingPage player(open());
  std::unique_ptr<WebSocket> silent = open();
  if (silent != nullptr) silent->next_layer().set_option(serve::asio::socket_base::receive_buffer_size(4096));
  ReadingPage second(open());
  ReadingPage third(open());
  for (int i = 0; i < 500 && onLoop([&] { return server.connections(); }) < 4; ++i) std::this_thread::sleep_for(10ms);
  const std::size_t connected = onLoop([&] { return server.connections(); });
  EXPECT_EQ(connected, 4u);
  const serve::ConnectionId playing = pages.player();

  // Watch notes to every page, a few at a time (the reading pages keep up), until the silent
  // watcher's connection is full and the server drops it; then some more.
  constexpr std::size_t kBatch = 32;
  constexpr std::size_t kAfterDrop = 20 * kBatch;
  constexpr std::size_t kMostNotes = 400000;
  std::size_t sent = 0;
  std::size_t sentWhenDropped = 0;
  bool othersKept = connected == 4;
  while (othersKept && sent < kMostNotes && (sentWhenDropped == 0 || sent < sentWhenDropped + kAfterDrop)) {
    const std::size_t still = onLoop([&] {
      for (std::size_t i = 0; i < kBatch; ++i) pages.SetWatch(true, 1.0f + static_cast<float>((sent + i) % 8));
      return server.connections();
    });
    sent += kBatch;
    if (still < 4 && sentWhenDropped == 0) sentWhenDropped = sent;
    const auto behind = [&] { return player.count() < sent || second.count() < sent || third.count() < sent; };
    for (int i = 0; i < 20000 && behind(); ++i) std::this_thread::sleep_for(100us);
    othersKept = still == (sentWhenDropped == 0 ? 4u : 3u) && !behind();
  }
  EXPECT_TRUE(othersKept) << "a page that reads was dropped or missed a note, after " << sent << " notes";
  EXPECT_NE(sentWhenDropped, 0u) << "the silent watcher took " << sent << " notes without being dropped";
  // The last note ends the readers.
  onLoop([&] {
    pages.SetWatch(false, 1.0f);
    return 0;
  });

  const std::vector<float> played = player.Finish();
  EXPECT_EQ(played.size(), sent);
  EXPECT_EQ(second.Finish(), played) << "the watcher after the dropped one missed or repeated a note";
  EXPECT_EQ(third.Finish(), played);
  EXPECT_EQ(onLoop([&] { return pages.player(); }), playing) << "the player changed";

  onLoop([&] {
    server.Stop();
    return 0;
  });
  io.stop();
  loop.join();
}

}  // namespace
}  // namespace fieldops
