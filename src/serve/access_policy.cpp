/*
 * Judges a request by its Host, Origin and secret against values worked out when the policy is
 * built. The constructors fill one set of lower-case "address:port" strings, shared by the Host
 * and Origin checks, and the list of URLs; the one taking a secret then adds it to the URLs and
 * names the cookie after the port. The checks only read this state. A default-built policy has an
 * empty host set and so refuses every Host.
 */
#include "serve/access_policy.h"

#include <cctype>
#include <utility>

namespace fieldops::serve {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // A plain char above 0x7F may be negative, which std::tolower does not accept, hence the cast.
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
    if (hosts_.insert(Lower(host)).second) urls_.push_back("http://" + host + "/");
    loopback = loopback || address.is_loopback();
  }
  if (loopback) hosts_.insert("localhost:" + std::to_string(port));
}

AccessPolicy::AccessPolicy(const std::vector<asio::ip::address>& addresses, unsigned short port, std::string secret)
    : AccessPolicy(addresses, port) {
  secret_ = std::move(secret);
  if (secret_.empty()) return;
  // Cookies are kept per host, not per port: the port in the name keeps two servers apart.
  cookieName_ = "fieldops_token_" + std::to_string(port);
  // The secret goes in unescaped and ValueIn decodes nothing, so it must hold only characters that
  // pass unchanged through a query and a cookie.
  for (std::string& url : urls_) url += "?token=" + secret_;
}

namespace {

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameSecret(std::string_view given, std::string_view secret) {
  if (given.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
  }
  return difference == 0;
}

// The value of `name` in a list of "name=value" pairs split by `separator`, or nothing.
std::optional<std::string_view> ValueIn(std::string_view list, std::string_view name, char separator) {
  while (!list.empty()) {
    const std::size_t end = list.find(separator);
    std::string_view pair = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The size test keeps pair[name.size()] in range; asking for '=' there keeps "tokens=1" from
    // matching "token".
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

bool AccessPolicy::SecretCarried(std::string_view target, std::string_view cookies, bool* inQuery) const {
  if (inQuery != nullptr) *inQuery = false;
  if (secret_.empty()) return true;
  if (const std::size_t query = target.find('?'); query != std::string_view::npos) {
    std::string_view parameters = target.substr(query + 1);
    parameters = parameters.substr(0, parameters.find('#'));
    if (const auto token = ValueIn(parameters, "token", '&'); token && SameSecret(*token, secret_)) {
      if (inQuery != nullptr) *inQuery = true;
      return true;
    }
  }
  // Reached after a wrong token in the query too, so a valid cookie still lets that request in.
  const auto cookie = ValueIn(cookies, cookieName_, ';');
  return cookie && SameSecret(*cookie, secret_);
}

std::string AccessPolicy::SecretCookie() const {
  if (secret_.empty()) return {};
  return cookieName_ + "=" + secret_ + "; Path=/; HttpOnly; SameSite=Strict";
}

bool AccessPolicy::HostAllowed(std::string_view host) const { return hosts_.contains(Lower(host)); }

bool AccessPolicy::OriginAllowed(std::optional<std::string_view> origin) const {
  if (!origin) return true;
  constexpr std::string_view kScheme = "http://";
  if (origin->substr(0, kScheme.size()) != kScheme) return false;
  return hosts_.contains(Lower(origin->substr(kScheme.size())));
}

}  // namespace fieldops::serve
