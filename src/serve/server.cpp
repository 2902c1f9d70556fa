/*
 * Listens on the configured addresses, answers HTTP requests for files and turns upgrades on /ws
 * into WebSocket connections whose messages go to a ServerHandler. An accepted socket starts in an
 * HttpSession, which checks each request before answering or handing the socket to a Connection.
 * Server keeps weak pointers to both; their pending operations hold the strong ones, so an object
 * dies once its last handler is done. As it may outlive the Server, it reaches it through a shared
 * Server* that the destructor nulls. Nothing here takes a lock, so handlers and calls into the
 * Server must not run concurrently.
 */
#include "serve/server.h"

#include <deque>
#include <optional>
#include <stdexcept>

#include "serve/entity_tag.h"

namespace fieldops::serve {

namespace {

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr std::string_view kServerName = "fieldops";

/// Counts a live TCP session against the connection limit for as long as it exists; handed from
/// the HTTP session to the WebSocket connection it becomes.
class SessionSlot {
 public:
  SessionSlot(std::shared_ptr<Server*> server, std::size_t& live) : server_(std::move(server)), live_(&live) {
    ++*live_;
  }
  ~SessionSlot() {
    // The counter is a member of the Server, so it is touched only while the Server exists.
    if (server_ && *server_ != nullptr) --*live_;
  }
  // Moving empties other.server_, so the moved-from slot subtracts nothing when it dies: however
  // often a slot is handed on, it counts once up and once down.
  SessionSlot(SessionSlot&& other) noexcept : server_(std::move(other.server_)), live_(other.live_) {}
  SessionSlot(const SessionSlot&) = delete;
  SessionSlot& operator=(const SessionSlot&) = delete;
  SessionSlot& operator=(SessionSlot&&) = delete;

  Server* server() const { return server_ ? *server_ : nullptr; }
  const std::shared_ptr<Server*>& handle() const { return server_; }

 private:
  std::shared_ptr<Server*> server_;
  std::size_t* live_;
};

}  // namespace

// One WebSocket peer. Reads one message at a time; writes one at a time from a bounded queue and
// a single frame slot.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, SessionSlot slot, ConnectionId id, const ServerOptions& options)
      : ws_(std::move(socket)), slot_(std::move(slot)), id_(id), options_(options), roleTimer_(ws_.get_executor()) {}

  ConnectionId id() const { return id_; }
  bool admitted() const { return admitted_; }
  bool kept() const { return kept_; }
  // A kept connection is passed over by EvictWebSocket, even when every place is taken.
  void Protect(bool on) { kept_ = on; }
  void Admit() {
    admitted_ = true;
    roleTimer_.cancel();
  }

  void Start(http::request<http::empty_body> request) {
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = options_.requestTimeout;
    timeout.idle_timeout = options_.idleTimeout;
    // With pings on, a quiet peer that still answers them outlives the idle timeout, while one
    // that has gone is dropped.
    timeout.keep_alive_pings = true;
    // The WebSocket stream runs its own timeouts, set next; a deadline left on the TCP stream
    // below it would cut a healthy connection.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, ToBeast(kServerName)); }));
    // A longer message makes the read fail, and OnRead then ends the connection.
    ws_.read_message_max(options_.maxMessageBytes);
    ws_.text(true);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) { self->OnAccept(error); });
  }

  void Send(std::string text) {
    if (closed_) return;
    // The new message is counted before the limits are tested, so a single one larger than
    // maxQueuedBytes ends the connection even when nothing else is waiting.
    queuedBytes_ += text.size();
    queue_.push_back(std::make_shared<const std::string>(std::move(text)));
    if (queue_.size() > options_.maxQueuedMessages || queuedBytes_ > options_.maxQueuedBytes) {
      // A peer this far behind is not reading; dropping it keeps the server's memory bounded.
      Abort();
      return;
    }
    Pump();
  }

  /// Returns whether a waiting frame was replaced.
  bool SendFrame(std::shared_ptr<const std::string> frame) {
    if (closed_) return false;
    // Only the latest frame waits. If frames 8 and 9 arrive while 7 is being written, 9 takes the
    // place of 8 and that call returns true.
    const bool replaced = frame_ != nullptr;
    frame_ = std::move(frame);
    Pump();
    return replaced;
  }

  // Also false while a text message or the closing handshake is under way, since both set
  // writing_.
  bool ReadyForFrame() const { return !closed_ && frame_ == nullptr && !writing_; }

  // Ends the connection after the queued messages: if a write is running, its completion handler
  // sends the rest of the queue and then starts the close. A frame still waiting at that point is
  // not sent.
  void Close() {
    if (closed_ || closing_) return;
    closing_ = true;
    if (!writing_) StartClose();
  }

  // Cuts the connection without a closing handshake. Closing the socket makes the pending
  // operations complete with an error, and their handlers then find closed_ set and do nothing
  // more.
  void Abort() {
    if (closed_) return;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
    Finish();
  }

 private:
  void OnAccept(beast::error_code error) {
    if (error) {
      Finish(false);
      return;
    }
    open_ = true;
    if (options_.roleTimeout.count() > 0) {
      // A socket that never says what it is holds a place a page needs.
      roleTimer_.expires_after(options_.roleTimeout);
      // The weak pointer keeps the timer from holding a finished connection alive. admitted_ is
      // tested again because the timer may have expired, with this handler already queued, just
      // before Admit cancelled it.
      roleTimer_.async_wait([weak = weak_from_this()](beast::error_code timerError) {
        const auto self = weak.lock();
        if (!timerError && self && !self->admitted_) self->Abort();
      });
    }
    // The server is told before the first read starts, so OnOpen comes before any OnMessage for
    // this id.
    if (Server* server = slot_.server()) server->Opened(shared_from_this());
    Read();
  }

  void Read() {
    if (closed_) return;
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error) {
      Finish();
      return;
    }
    if (closed_) return;
    const std::string text = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer, so without this the next message would arrive joined to
    // this one.
    buffer_.consume(buffer_.size());
    if (Server* server = slot_.server()) server->handler_.OnMessage(id_, text);
    // The next read starts only after the handler has returned, so a peer's messages are handled
    // one at a time and in order. If the handler ended the connection, Read does nothing.
    Read();
  }

  void Pump() {
    // Beast allows one write at a time on a stream. writing_ guards that, and the completion
    // handler below calls Pump again until nothing is left.
    if (writing_ || closed_ || !open_) return;
    // Text messages go first; the frame gets its turn only when the queue is empty.
    if (!queue_.empty()) {
      current_ = std::move(queue_.front());
      queue_.pop_front();
      queuedBytes_ -= current_->size();
    } else if (frame_ != nullptr) {
      current_ = std::move(frame_);
      frame_.reset();
    } else {
      if (closing_) StartClose();
      return;
    }
    writing_ = true;
    // asio::buffer only points at the bytes, so current_ has to hold the string until the write
    // completes.
    ws_.async_write(asio::buffer(*current_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->writing_ = false;
      self->current_.reset();
      if (error) {
        self->Finish();
        return;
      }
      if (self->closing_ && self->queue_.empty()) {
        self->StartClose();
        return;
      }
      self->Pump();
    });
  }

  void StartClose() {
    // There is no closing handshake to make before the opening one is done, so the socket is
    // simply cut.
    if (closed_ || !open_) {
      Abort();
      return;
    }
    // Keeps Pump from starting a write beside the closing handshake.
    writing_ = true;
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
      self->writing_ = false;
      self->Finish();
    });
  }

  /// The connection is over: tell the server once.
  void Finish(bool wasOpen = true) {
    if (closed_) return;
    // Set before anything else, so that a later Abort, or an error from an operation still
    // pending, does not report the end again.
    closed_ = true;
    roleTimer_.cancel();
    queue_.clear();
    frame_.reset();
    // Only a connection announced through Opened is reported as closed; a failed handshake ends
    // without a word to the handler.
    if (Server* server = slot_.server(); server != nullptr && wasOpen && open_) server->Closed(id_);
  }

  websocket::stream<beast::tcp_stream> ws_;
  SessionSlot slot_;
  ConnectionId id_;
  // A copy, because the connection may outlive the Server and its options.
  const ServerOptions options_;
  beast::flat_buffer buffer_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  // The bytes in queue_ alone: the message being written and the waiting frame are not counted.
  std::size_t queuedBytes_ = 0;
  std::shared_ptr<const std::string> frame_;
  std::shared_ptr<const std::string> current_;
  asio::steady_timer roleTimer_;
  bool admitted_ = false;
  bool kept_ = false;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
  bool closed_ = false;
};

// One HTTP peer until it asks for the WebSocket: files, keep-alive, refusals.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, std::shared_ptr<Server*> server) : stream_(std::move(socket)), server_(std::move(server)) {}
  ~HttpSession() {
    // std::list iterators stay valid while other entries come and go, so the session can remove
    // itself by its stored place. Once the Server is gone its list is too, and nothing is erased.
    if (Server* owner = server(); owner != nullptr && placed_) owner->httpSessions_.erase(place_);
  }
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Separate from the constructor because the list entry is a weak pointer to this session and
  // Read needs shared_from_this; both require an owning shared_ptr first.
  void Start(std::list<std::weak_ptr<HttpSession>>::iterator place) {
    place_ = place;
    placed_ = true;
    Read();
  }
  /// Reading (or waiting for) a request: nothing of it has been answered yet.
  bool waiting() const { return waiting_; }
  void Drop() {
    waiting_ = false;  // its read ends with an error soon; it is not one to drop twice
    Shutdown();
  }

 private:
  Server* server() const { return server_ ? *server_ : nullptr; }

  void Read() {
    Server* owner = server();
    if (owner == nullptr) return;
    // A parser serves one message, so each request on a kept-alive connection gets a new one.
    // buffer_ stays, as it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    // A request with a body fails the read, and the socket is closed without an answer.
    parser_->body_limit(0);
    waiting_ = true;
    // Renewed for each request, this deadline limits the wait for the next one on a kept-alive
    // connection as well.
    stream_.expires_after(owner->options_.requestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    waiting_ = false;
    Server* owner = server();
    if (error || owner == nullptr) {
      Shutdown();
      return;
    }
    http::request<http::empty_body>& request = parser_->get();
    const std::string_view host = FromBeast(request[http::field::host]);
    // A missing Host header reads as an empty string, which is not in the set, so it is refused
    // too.
    if (!owner->policy_.HostAllowed(host)) {
      Reply(Plain(request, http::status::forbidden, "403 this server answers only to the address it printed\n"));
      return;
    }
    bool tokenInQuery = false;
    if (!owner->policy_.SecretCarried(FromBeast(request.target()), FromBeast(request[http::field::cookie]),
                                      &tokenInQuery)) {
      Reply(Plain(request, http::status::forbidden, "403 open the address the server printed, with its token\n"));
      return;
    }
    if (websocket::is_upgrade(request)) {
      // The socket's address may carry the token as its query: the path alone names it.
      const std::string_view target = FromBeast(request.target());
      if (target.substr(0, target.find('?')) != "/ws") {
        Reply(Plain(request, http::status::not_found, "404 not found\n"));
        return;
      }
      // A missing Origin must be passed as nullopt and not as an empty string, since the policy
      // accepts the first and refuses the second.
      const auto origin = request.find(http::field::origin);
      if (!owner->policy_.OriginAllowed(origin == request.end() ? std::nullopt
                                                                : std::optional(FromBeast(origin->value())))) {
        Reply(Plain(request, http::status::forbidden, "403 only the game's own page may open its socket\n"));
        return;
      }
      if (owner->webSocketSessions_ >= owner->options_.maxConnections && !owner->EvictWebSocket()) {
        Reply(Plain(request, http::status::service_unavailable, "503 every place is taken by a page that plays\n"));
        return;
      }
      const ConnectionId id = owner->nextId_++;
      // The slot raises webSocketSessions_ here, so handshakes still in progress count against
      // maxConnections. This session has given up its socket and starts no further read, so it
      // ends when this handler is done.
      auto connection = std::make_shared<Connection>(stream_.release_socket(), SessionSlot(server_, owner->webSocketSessions_),
                                                     id, owner->options_);
      connection->Start(parser_->release());
      return;
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
      auto response = Plain(request, http::status::method_not_allowed, "405 only GET and HEAD\n");
      response.set(http::field::allow, "GET, HEAD");
      Reply(std::move(response));
      return;
    }
    const std::optional<StaticFile> file = owner->files_.Find(FromBeast(request.target()));
    if (!file) {
      Reply(Plain(request, http::status::not_found, "404 not found\n"));
      return;
    }
    // The browser revalidates each file on a reload (no-cache); one it holds already, by its tag,
    // costs a header and no body.
    const auto noneMatch = request.find(http::field::if_none_match);
    const bool unchanged = noneMatch != request.end() && NoneMatchHits(FromBeast(noneMatch->value()), file->entityTag);
    http::response<http::string_body> response{unchanged ? http::status::not_modified : http::status::ok,
                                               request.version()};
    response.set(http::field::server, ToBeast(kServerName));
    response.set(http::field::content_type, ToBeast(file->contentType));
    response.set(http::field::cache_control, "no-cache");
    response.set(http::field::etag, ToBeast(file->entityTag));
    response.set("X-Content-Type-Options", "nosniff");
    // Set only when the URL itself carried the token; the page's later requests can then leave the
    // query out.
    if (tokenInQuery) response.set(http::field::set_cookie, owner->policy_.SecretCookie());
    response.keep_alive(request.keep_alive());
    if (unchanged) {
      // A 304 has no body, whatever the method.
    } else if (request.method() == http::verb::get) {
      response.body().assign(file->body.data(), file->body.size());
      response.prepare_payload();
    } else {
      // A HEAD answer states the length a GET would have and sends no body.
      response.content_length(file->body.size());
    }
    Reply(std::move(response));
  }

  static http::response<http::string_body> Plain(const http::request<http::empty_body>& request, http::status status,
                                                 std::string_view text) {
    http::response<http::string_body> response{status, request.version()};
    response.set(http::field::server, ToBeast(kServerName));
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    // A 403 clears keep-alive, so Reply closes the connection after sending it; after a 404 or 405
    // the peer may ask again.
    response.keep_alive(request.keep_alive() && status != http::status::forbidden);
    if (request.method() != http::verb::head) response.body().assign(text.data(), text.size());
    response.prepare_payload();
    return response;
  }

  void Reply(http::response<http::string_body> response) {
    // async_write keeps only a reference to the response, so a member holds it until the write
    // completes.
    response_ = std::make_shared<http::response<http::string_body>>(std::move(response));
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      const bool again = !error && self->response_->keep_alive();
      self->response_.reset();
      if (again) {
        self->Read();
      } else {
        self->Shutdown();
      }
    });
  }

  void Shutdown() {
    // Errors are ignored because the socket may be closed already, for example when the read cut
    // short by Drop ends here.
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  std::shared_ptr<Server*> server_;
  std::list<std::weak_ptr<HttpSession>>::iterator place_;
  bool placed_ = false;
  bool waiting_ = false;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::shared_ptr<http::response<http::string_body>> response_;
};

Server::Server(asio::io_context& io, ServerOptions options, StaticFiles files, ServerHandler& handler)
    : io_(io),
      options_(std::move(options)),
      files_(std::move(files)),
      handler_(handler),
      self_(std::make_shared<Server*>(this)) {}

// Stop comes first because the connections it aborts need the handle to take themselves off the
// map. The OnClose calls it posts run after the handle is null and so do nothing.
Server::~Server() {
  Stop();
  *self_ = nullptr;
}

void Server::Start() {
  unsigned short port = options_.port;
  for (const asio::ip::address& address : options_.addresses) {
    auto acceptor = std::make_unique<tcp::acceptor>(io_);
    const tcp::endpoint endpoint(address, port);
    beast::error_code error;
    acceptor->open(endpoint.protocol(), error);
    if (!error) acceptor->set_option(asio::socket_base::reuse_address(true), error);
    // Without this an IPv6 wildcard address could also claim the port for IPv4, and a listener on
    // an IPv4 address would then fail to bind.
    if (!error && address.is_v6()) acceptor->set_option(asio::ip::v6_only(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    // A failure on any address throws before the first Accept, so no peer is served by a
    // half-started server.
    if (error) {
      throw ListenError("cannot listen on " + AccessPolicy::HostPort(address, port) + ": " + error.message(),
                        error == asio::error::address_in_use);
    }
    // With port 0 the system picks a free port for the first address, and the remaining addresses
    // are then asked for that same one.
    port = acceptor->local_endpoint().port();
    acceptors_.push_back(std::move(acceptor));
  }
  port_ = port;
  // Built only now because the accepted Host values and the URLs contain the port actually bound.
  policy_ = AccessPolicy(options_.advertised.empty() ? options_.addresses : options_.advertised, port_, options_.secret);
  for (auto& acceptor : acceptors_) Accept(*acceptor);
}

void Server::Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept([this, &acceptor, alive = self_](beast::error_code error, tcp::socket socket) {
    // The handle is tested first: stopped_ is a member and may be read only while the Server
    // exists.
    if (*alive == nullptr || stopped_) return;
    if (error == asio::error::operation_aborted) return;
    if (!error) {
      // A newcomer always finds room while some connection only sits waiting: peers that open
      // connections and send nothing cannot keep the page out.
      if (httpSessions_.size() >= options_.maxHttpSessions && !EvictWaitingHttpSession()) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        auto session = std::make_shared<HttpSession>(std::move(socket), self_);
        session->Start(httpSessions_.insert(httpSessions_.end(), session));
      }
      Accept(acceptor);
      return;
    }
    // Out of descriptors or a similar passing trouble: try again shortly instead of spinning.
    auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(100));
    // The handler holds the timer itself, since destroying the timer would cancel the wait.
    timer->async_wait([this, &acceptor, timer, alive](beast::error_code) {
      if (*alive != nullptr && !stopped_) Accept(acceptor);
    });
  });
}

void Server::Stop() {
  if (stopped_) return;
  stopped_ = true;
  for (auto& acceptor : acceptors_) {
    beast::error_code ignored;
    acceptor->close(ignored);
  }
  // Copies: aborting a connection removes it from the map.
  std::vector<std::shared_ptr<Connection>> open;
  for (auto& [id, weak] : sockets_) {
    if (auto connection = weak.lock()) open.push_back(std::move(connection));
  }
  for (auto& connection : open) connection->Abort();
  sockets_.clear();
  std::vector<std::shared_ptr<HttpSession>> sessions;
  // Strong pointers are gathered before any session is dropped, because a dying session erases its
  // own entry from this list and would invalidate the loop.
  for (const auto& weak : httpSessions_) {
    if (auto session = weak.lock()) sessions.push_back(std::move(session));
  }
  for (auto& session : sessions) session->Drop();
}

// New sessions are added at the end, so the longest-standing one that is waiting goes. Drop clears
// waiting(), so another call picks a different session even while this one is still listed.
bool Server::EvictWaitingHttpSession() {
  for (const std::weak_ptr<HttpSession>& weak : httpSessions_) {
    const auto session = weak.lock();
    if (session && session->waiting()) {
      session->Drop();  // its read ends with an error, and the session with it
      return true;
    }
  }
  return false;
}

// Makes room by ending the oldest connection not yet admitted or, failing that, the oldest that is
// not kept. With 1 kept, 2 admitted and 3 not admitted, 3 goes; without 3 it is 2. False when all
// are kept.
bool Server::EvictWebSocket() {
  std::shared_ptr<Connection> roleless;
  std::shared_ptr<Connection> unprotected;
  for (auto& [id, weak] : sockets_) {  // oldest first
    const auto connection = weak.lock();
    if (!connection || connection->kept()) continue;
    if (!connection->admitted() && !roleless) roleless = connection;
    if (!unprotected) unprotected = connection;
  }
  const std::shared_ptr<Connection> victim = roleless ? roleless : unprotected;
  if (!victim) return false;
  // Done after the loop, because Abort erases the entry from sockets_.
  victim->Abort();
  return true;
}

void Server::Admit(ConnectionId id) {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  if (auto connection = it->second.lock()) connection->Admit();
}

void Server::Protect(ConnectionId id, bool on) {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  if (auto connection = it->second.lock()) connection->Protect(on);
}

void Server::Opened(const std::shared_ptr<Connection>& connection) {
  sockets_[connection->id()] = connection;
  handler_.OnOpen(connection->id());
}

void Server::Closed(ConnectionId id) {
  if (sockets_.erase(id) == 0) return;
  // Posted and not called directly, because Closed can run inside a Send that the handler itself
  // made when the queue overflows; OnClose then arrives after that call has returned.
  asio::post(io_, [this, id, alive = self_] {
    if (*alive != nullptr) handler_.OnClose(id);
  });
}

void Server::Send(ConnectionId id, std::string text) {
  const auto it = sockets_.find(id);
  // The id leaves the map before OnClose is delivered, so the handler may still send to it in
  // between; the message is dropped.
  if (it == sockets_.end()) return;
  if (auto connection = it->second.lock()) connection->Send(std::move(text));
}

void Server::SendFrame(ConnectionId id, std::shared_ptr<const std::string> frame) {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  if (auto connection = it->second.lock()) {
    // Counts the frames that were replaced before they could be written.
    if (connection->SendFrame(std::move(frame))) ++framesSkipped_;
  }
}

bool Server::ReadyForFrame(ConnectionId id) const {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return false;
  const auto connection = it->second.lock();
  return connection != nullptr && connection->ReadyForFrame();
}

void Server::Close(ConnectionId id) {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  if (auto connection = it->second.lock()) connection->Close();
}

}  // namespace fieldops::serve
