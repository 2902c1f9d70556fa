#pragma once
// A Server on a loopback port with its event loop on a thread of its own, a handler that records
// what it hears and echoes "echo:" messages, and blocking clients for the tests to play hostile
// peers with.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "serve/server.h"

namespace fieldops::serve::testing {

class RecordingHandler final : public ServerHandler {
 public:
  void OnOpen(ConnectionId id) override {
    std::lock_guard lock(mutex_);
    opened.push_back(id);
    changed_.notify_all();
  }
  void OnMessage(ConnectionId id, std::string_view text) override {
    {
      std::lock_guard lock(mutex_);
      messages.emplace_back(text);
      changed_.notify_all();
    }
    if (text.starts_with("echo:") && server != nullptr) server->Send(id, std::string(text.substr(5)));
    // A page's hello takes a role, as the game's page host does.
    if (text.starts_with("hello") && server != nullptr) server->Admit(id);
  }
  void OnClose(ConnectionId id) override {
    std::lock_guard lock(mutex_);
    closed.push_back(id);
    changed_.notify_all();
  }

  /// Waits until `done()` holds (under the lock) or the time is up.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, done);
  }
  std::size_t OpenCount() {
    std::lock_guard lock(mutex_);
    return opened.size();
  }
  std::size_t CloseCount() {
    std::lock_guard lock(mutex_);
    return closed.size();
  }

  Server* server = nullptr;
  std::vector<ConnectionId> opened;
  std::vector<ConnectionId> closed;
  std::vector<std::string> messages;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

class ServerFixture {
 public:
  explicit ServerFixture(ServerOptions options = TestOptions()) {
    StaticFiles files;
    files.Add("index.html", "<!doctype html><title>page</title>");
    files.Add("js/main.js", "export const ok = true;\n");
    server_ = std::make_unique<Server>(io_, std::move(options), std::move(files), handler);
    handler.server = server_.get();
    server_->Start();
    thread_ = std::thread([this] {
      auto guard = asio::make_work_guard(io_);
      io_.run();
    });
  }
  ~ServerFixture() {
    Run([this] { server_->Stop(); });
    io_.stop();
    thread_.join();
  }
  ServerFixture(const ServerFixture&) = delete;
  ServerFixture& operator=(const ServerFixture&) = delete;

  static ServerOptions TestOptions() {
    ServerOptions options;
    options.port = 0;
    options.requestTimeout = std::chrono::milliseconds(400);
    options.idleTimeout = std::chrono::milliseconds(600);
    options.roleTimeout = std::chrono::milliseconds(2000);
    return options;
  }

  unsigned short port() const { return server_->port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  std::string origin() const { return "http://" + host(); }

  /// Runs `work` on the server's loop and waits for it.
  template <typename Work>
  auto Run(Work work) -> decltype(work()) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    asio::post(io_, [&task] { task(); });
    return result.get();
  }

  Server& server() { return *server_; }
  RecordingHandler handler;

 private:
  asio::io_context io_;
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

/// A blocking TCP connection to the fixture's port.
inline tcp::socket Connect(unsigned short port) {
  static asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
  return socket;
}

/// GET `target` with this Host; the status, or 0 when the server closed without answering.
inline int HttpStatus(unsigned short port, std::string_view target, std::string_view host,
                      std::string* body = nullptr, http::verb verb = http::verb::get, std::string_view cookie = {},
                      std::string* setCookie = nullptr) {
  tcp::socket socket = Connect(port);
  http::request<http::empty_body> request{verb, ToBeast(target), 11};
  request.set(http::field::host, ToBeast(host));
  if (!cookie.empty()) request.set(http::field::cookie, ToBeast(cookie));
  beast::error_code error;
  http::write(socket, request, error);
  if (error) return 0;
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.skip(verb == http::verb::head);
  http::read(socket, buffer, parser, error);
  if (error) return 0;
  if (body != nullptr) *body = parser.get().body();
  if (setCookie != nullptr) *setCookie = std::string(FromBeast(parser.get()[http::field::set_cookie]));
  return static_cast<int>(parser.get().result_int());
}

/// The status a WebSocket upgrade request to /ws gets with these headers (101 when accepted).
inline int UpgradeStatus(unsigned short port, std::string_view host, const std::optional<std::string>& origin) {
  tcp::socket socket = Connect(port);
  http::request<http::empty_body> request{http::verb::get, "/ws", 11};
  request.set(http::field::host, ToBeast(host));
  request.set(http::field::connection, "Upgrade");
  request.set(http::field::upgrade, "websocket");
  request.set(http::field::sec_websocket_version, "13");
  request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
  if (origin) request.set(http::field::origin, ToBeast(*origin));
  beast::error_code error;
  http::write(socket, request, error);
  if (error) return 0;
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.skip(true);
  http::read_header(socket, buffer, parser, error);
  if (error) return 0;
  return static_cast<int>(parser.get().result_int());
}

using WebSocket = websocket::stream<tcp::socket>;

/// Opens /ws with these headers; the socket, or null when refused.
inline std::unique_ptr<WebSocket> OpenSocket(unsigned short port, const std::string& host,
                                             const std::optional<std::string>& origin, const std::string& target = "/ws") {
  auto ws = std::make_unique<WebSocket>(Connect(port));
  ws->set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
    if (origin) request.set(http::field::origin, ToBeast(*origin));
  }));
  websocket::response_type response;
  beast::error_code error;
  ws->handshake(response, ToBeast(host), ToBeast(target), error);
  if (error) return nullptr;
  return ws;
}

}  // namespace fieldops::serve::testing
