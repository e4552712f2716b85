#pragma once
// The web view of the main window: its per-user data folder, app scheme, storage features and marker.
#include <webkit2/webkit2.h>

#include "platform/gtk/scheme_handler.hpp"
#include "platform/platform.hpp"

namespace tessaly::host::platform::gtk {

// A web view with its own context; scheme must outlive it.
WebKitWebView* make_web_view(const ShellConfig& config, SchemeState* scheme);

// The first page: the development server when configured, else the start path on the app origin.
void load_start_page(WebKitWebView* view, const ShellConfig& config);

}  // namespace tessaly::host::platform::gtk
