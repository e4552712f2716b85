#pragma once
// What the page may do beyond showing itself: which addresses stay in the window, who gets the microphone,
// and what happens when its web process dies.
#include <webkit2/webkit2.h>

#include "platform/platform.hpp"

namespace tessaly::host::platform::gtk {

// config must outlive the view.
void guard_page(WebKitWebView* view, const ShellConfig& config);

}  // namespace tessaly::host::platform::gtk
