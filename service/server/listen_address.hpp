#pragma once
// "HOST:PORT" of --listen; IPv6 hosts in brackets ("[::1]:8787").
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tessaly::server {

struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;  // 0: the system picks a free port
};

Result<ListenAddress> parse_listen_address(std::string_view text);
// The address as a base URL, e.g. "http://127.0.0.1:8787" or "http://[::1]:8787".
std::string base_url(std::string_view host, std::uint16_t port);

}  // namespace tessaly::server
