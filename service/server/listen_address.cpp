/*
 * Splits HOST:PORT into a bracket-free host and a checked port, and puts brackets back when
 * building a URL.
 */
#include "listen_address.hpp"

#include <charconv>

namespace tessaly::server {

Result<ListenAddress> parse_listen_address(std::string_view text) {
  auto bad = [&] {
    return make_error(ErrorCode::bad_request, "--listen expects HOST:PORT, got '" + std::string(text) + "'");
  };
  // The last colon separates the port, so "[::1]:8787" gives "[::1]" and "8787".
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return bad();
  std::string_view host = text.substr(0, colon);
  std::string_view port_text = text.substr(colon + 1);
  if (host.front() == '[') {
    // Fewer than three characters would leave no host between the brackets, as in "[]".
    if (host.size() < 3 || host.back() != ']') return bad();
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return bad();  // a bare IPv6 address is ambiguous without brackets
  }
  unsigned port = 0;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The end check refuses "80x". 65536 fits an unsigned, so the range is tested before the cast
  // narrows it.
  if (port_text.empty() || ec != std::errc() || end != port_text.data() + port_text.size() || port > 65535)
    return bad();
  return ListenAddress{std::string(host), static_cast<std::uint16_t>(port)};
}

std::string base_url(std::string_view host, std::uint16_t port) {
  std::string h(host);
  if (h.find(':') != std::string::npos) h = "[" + h + "]";
  return "http://" + h + ":" + std::to_string(port);
}

}  // namespace tessaly::server
