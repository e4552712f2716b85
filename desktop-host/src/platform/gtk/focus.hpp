#pragma once
#include <gtk/gtk.h>

namespace tessaly::host::platform::gtk {

// Raises the window and asks the window manager for the input focus with a fresh server time stamp, so
// that focus-stealing prevention lets a hand-over from a second start through.
void present_with_focus(GtkWindow* window);

}  // namespace tessaly::host::platform::gtk
