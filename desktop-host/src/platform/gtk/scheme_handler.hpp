#pragma once
// The app origin tessaly://localhost: UI files from the embedded table, "/api" through the backend.
#include <webkit2/webkit2.h>

#include <string>

#include "api/api_backend.hpp"
#include "assets/asset_table.hpp"

namespace tessaly::host::platform::gtk {

inline constexpr const char* app_scheme = "tessaly";
inline constexpr const char* app_origin = "tessaly://localhost";

struct SchemeState {
  assets::AssetTable assets;
  std::string content_policy;
  api::ApiBackend* api = nullptr;
};

// Registers the scheme as secure and CORS-enabled (never as local: that breaks same-origin requests).
// state must outlive the context.
void register_app_scheme(WebKitWebContext* context, SchemeState* state);

}  // namespace tessaly::host::platform::gtk
