#pragma once
// The one way into Boost.Asio and Boost.Beast for this layer. Boost 1.74's Asio uses
// std::exchange without including <utility> when built as C++20 by g++ 12, so it comes first.

#include <utility>

#include <string_view>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace fieldops::serve {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

/// Beast 1.74 speaks boost::string_view; these cross to and from the standard one.
inline beast::string_view ToBeast(std::string_view text) { return {text.data(), text.size()}; }
inline std::string_view FromBeast(beast::string_view text) { return {text.data(), text.size()}; }

}  // namespace fieldops::serve
