#pragma once
// AccessPolicy: who may talk to the server. A browser sends the Host it was pointed at and, on a
// WebSocket handshake, the Origin of the page that opened it. Only the addresses the server
// printed are accepted as Host (a foreign name that resolves to us, DNS rebinding, is refused),
// and only the page's own origin may open the game's socket, so a page on another site cannot
// drive it. A handshake without an Origin comes from a tool, not a browser, and is accepted.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "serve/asio.h"

namespace fieldops::serve {

class AccessPolicy {
 public:
  AccessPolicy() = default;
  /// Accepts the Host values "ADDR:PORT" for each served address (IPv6 in brackets), and
  /// "localhost:PORT" when one of them is a loopback address.
  AccessPolicy(const std::vector<asio::ip::address>& addresses, unsigned short port);
  /// The same, asking every request for `secret` (empty: none asked): as the query parameter
  /// `token`, or as the cookie an answer to a request that carried it set.
  AccessPolicy(const std::vector<asio::ip::address>& addresses, unsigned short port, std::string secret);

  /// Whether a request's Host header names one of the served addresses.
  bool HostAllowed(std::string_view host) const;
  /// Whether a WebSocket handshake's Origin is the page's own; no Origin header at all (a tool)
  /// is allowed, an empty one is not.
  bool OriginAllowed(std::optional<std::string_view> origin) const;

  /// Whether a request for `target` with this Cookie header carries the secret (always, when
  /// none is asked); `inQuery` tells whether the target itself carried it.
  bool SecretCarried(std::string_view target, std::string_view cookies, bool* inQuery = nullptr) const;
  /// The Set-Cookie value that lets the page's later requests (its scripts, its socket) carry
  /// the secret; empty when none is asked.
  std::string SecretCookie() const;

  /// "http://ADDR:PORT/" for each served address, in order, with "?token=SECRET" when a secret
  /// is asked: what the server prints.
  const std::vector<std::string>& urls() const { return urls_; }

  /// "ADDR:PORT", with an IPv6 address in brackets.
  static std::string HostPort(const asio::ip::address& address, unsigned short port);

 private:
  std::set<std::string, std::less<>> hosts_;
  std::vector<std::string> urls_;
  std::string secret_;
  std::string cookieName_;
};

}  // namespace fieldops::serve
