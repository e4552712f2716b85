#pragma once
// Sends "/api" requests to the service and everything else to the UI's files.
#include <optional>

#include "http/message.hpp"
#include "service.hpp"
#include "static_files.hpp"

namespace tessaly::server {

bool is_api_path(std::string_view path);

class Dispatcher {
 public:
  Dispatcher(Service& service, std::optional<StaticFiles> files) : service_(service), files_(std::move(files)) {}
  // Never throws.
  http::Response dispatch(const http::Request& request) const;

 private:
  Service& service_;
  std::optional<StaticFiles> files_;
};

}  // namespace tessaly::server
