/*
 * Builds the set of accepted "host:port" strings once, in lower case, and answers both checks by
 * looking the lowered header up in it.
 */
#include "serve/access_policy.h"

#include <cctype>

namespace fieldops::serve {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, so a plain char has to pass through
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string AccessPolicy::HostPort(const asio::ip::address& address, unsigned short port) {
  const std::string text = address.to_string();
  return (address.is_v6() ? "[" + text + "]" : text) + ":" + std::to_string(port);
}

AccessPolicy::AccessPolicy(const std::vector<asio::ip::address>& addresses, unsigned short port) {
  bool loopback = false;
  for (const asio::ip::address& address : addresses) {
    const std::string host = HostPort(address, port);
    // An address listed twice is inserted once, so its URL is listed once too.
    if (hosts_.insert(Lower(host)).second) urls_.push_back("http://" + host + "/");
    loopback = loopback || address.is_loopback();
  }
  if (loopback) hosts_.insert("localhost:" + std::to_string(port));
}

bool AccessPolicy::HostAllowed(std::string_view host) const { return hosts_.contains(Lower(host)); }

bool AccessPolicy::OriginAllowed(std::optional<std::string_view> origin) const {
  if (!origin) return true;
  constexpr std::string_view kScheme = "http://";
  if (origin->substr(0, kScheme.size()) != kScheme) return false;
  return hosts_.contains(Lower(origin->substr(kScheme.size())));
}

}  // namespace fieldops::serve
