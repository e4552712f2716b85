#pragma once
// Who the host is. The application id keys the single-instance lock and the per-user data folders, so
// it must never change between releases; it comes from the build (TESSALY_APP_ID).
#include <string_view>

namespace tessaly::host::config {

struct Identity {
  std::string_view app_id;
  std::string_view product_name = "Tessaly";
  std::string_view version = "0.1.0";
  std::string_view company = "orvane";
};

}  // namespace tessaly::host::config
