#pragma once
// Server: the page's HTTP files and its one WebSocket endpoint, `/ws`, on the caller's Asio
// event loop. Nothing here runs on another thread: the game's frames and the network share the
// loop, so the game stays single-threaded and lock-free.
//
// Every peer is hostile until proven otherwise:
//   - a request whose Host is not a served address gets 403 (DNS rebinding), as does a WebSocket
//     handshake from another page's Origin, and, with a secret set, any request or handshake that
//     does not carry it;
//   - GET and HEAD only, small headers and no body; a request whose headers do not arrive within
//     `requestTimeout` is dropped;
//   - a WebSocket message over `maxMessageBytes` closes that connection;
//   - a peer that stops reading gets frames replaced, never queued: each connection holds at most
//     one frame waiting behind the one being written, and a bounded queue of other messages
//     (overflowing it closes the connection);
//   - a peer that sends half a frame and stops, or stops answering pings, is timed out;
//   - a WebSocket that takes no role (Admit) within `roleTimeout` is closed;
//   - room is kept for newcomers: past `maxHttpSessions` the oldest connection still waiting for
//     a request is dropped for a new one, and past `maxConnections` WebSockets the oldest one
//     without a role (else the oldest one not protected, never the player's) makes way.
// Handlers hear about WebSocket connections only (open, each text message, close). A close is
// told from the event loop, never from inside a call of the handler's own: a Send that drops a
// peer returns first, so a handler sending to its pages in a loop never sees the list change
// under it. Until then, sending to the closed connection does nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "serve/access_policy.h"
#include "serve/asio.h"
#include "serve/static_files.h"

namespace fieldops::serve {

using ConnectionId = std::uint64_t;

class ServerHandler {
 public:
  virtual ~ServerHandler() = default;
  virtual void OnOpen(ConnectionId id) = 0;
  virtual void OnMessage(ConnectionId id, std::string_view text) = 0;
  virtual void OnClose(ConnectionId id) = 0;
};

struct ServerOptions {
  /// The addresses to listen on, one acceptor each.
  std::vector<asio::ip::address> addresses{asio::ip::address_v4::loopback()};
  /// The addresses a peer may name in Host and Origin, and that the server prints; empty: the
  /// listening addresses (a server on 0.0.0.0 names the interfaces' addresses here).
  std::vector<asio::ip::address> advertised;
  /// 0 takes a free port (the same one on every address).
  unsigned short port = 8080;
  std::size_t maxMessageBytes = 64 * 1024;
  /// WebSockets at once, and HTTP connections at once (files, handshakes under way).
  std::size_t maxConnections = 32;
  std::size_t maxHttpSessions = 256;
  /// How long a request's headers (or a WebSocket handshake) may take to arrive, how long a
  /// WebSocket may stay silent (pings included) before it is dropped, and how long it may stay
  /// open without taking a role (0: no limit).
  std::chrono::milliseconds requestTimeout{4000};
  std::chrono::milliseconds idleTimeout{30000};
  std::chrono::milliseconds roleTimeout{10000};
  /// A secret every request and handshake must carry as the query parameter `token` (or, for
  /// files the page loads, the cookie the page's answer set); empty: none is asked for.
  std::string secret;
  /// Messages other than frames that may wait for one connection, and their bytes.
  std::size_t maxQueuedMessages = 64;
  std::size_t maxQueuedBytes = 4 * 1024 * 1024;
};

class Connection;
class HttpSession;

/// Start could not listen; `portTaken` when another socket holds the address and port already.
class ListenError : public std::runtime_error {
 public:
  ListenError(const std::string& what, bool portTaken) : std::runtime_error(what), portTaken_(portTaken) {}
  bool portTaken() const { return portTaken_; }

 private:
  bool portTaken_;
};

class Server {
 public:
  Server(asio::io_context& io, ServerOptions options, StaticFiles files, ServerHandler& handler);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  /// Binds and starts accepting. Throws ListenError naming the address when binding fails.
  void Start();
  /// Closes the acceptors and every connection.
  void Stop();

  unsigned short port() const { return port_; }
  const AccessPolicy& policy() const { return policy_; }

  /// Queues a message for the connection (in order, after any before it). Unknown ids are ignored.
  void Send(ConnectionId id, std::string text);
  /// Offers a frame: written when the connection is free, replacing any frame still waiting.
  void SendFrame(ConnectionId id, std::shared_ptr<const std::string> frame);
  /// Whether the connection would take a frame now without replacing one (nothing waiting).
  bool ReadyForFrame(ConnectionId id) const;
  /// Closes one connection (its OnClose follows, from the event loop).
  void Close(ConnectionId id);
  /// The connection took a role: it is no longer closed for want of one.
  void Admit(ConnectionId id);
  /// A protected connection (the one that plays) never makes way for a newcomer.
  void Protect(ConnectionId id, bool on);

  /// Open WebSocket connections, and HTTP connections.
  std::size_t connections() const { return sockets_.size(); }
  std::size_t httpSessions() const { return httpSessions_.size(); }
  /// Frames replaced before they were written, over the server's life (slow readers).
  std::uint64_t framesSkipped() const { return framesSkipped_; }

 private:
  friend class Connection;
  friend class HttpSession;
  void Accept(tcp::acceptor& acceptor);
  void Opened(const std::shared_ptr<Connection>& connection);
  void Closed(ConnectionId id);
  /// Drops the oldest HTTP connection waiting for a request; false when none is.
  bool EvictWaitingHttpSession();
  /// Drops a WebSocket to make room (see above); false when none may go.
  bool EvictWebSocket();

  asio::io_context& io_;
  ServerOptions options_;
  StaticFiles files_;
  ServerHandler& handler_;
  AccessPolicy policy_;
  unsigned short port_ = 0;
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors_;
  std::map<ConnectionId, std::weak_ptr<Connection>> sockets_;
  std::list<std::weak_ptr<HttpSession>> httpSessions_;  // oldest first
  std::size_t webSocketSessions_ = 0;  // handshakes under way included
  ConnectionId nextId_ = 1;
  std::uint64_t framesSkipped_ = 0;
  bool stopped_ = false;
  /// Cleared when the server goes, so a session that outlives it (a handler still queued on the
  /// loop) touches nothing.
  std::shared_ptr<Server*> self_;
};

}  // namespace fieldops::serve
