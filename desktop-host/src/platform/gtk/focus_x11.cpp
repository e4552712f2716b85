/*
 * Presents a window with the current event's time, or the X server's time outside an event.
 */
#include <gdk/gdkx.h>

#include "platform/gtk/focus.hpp"

namespace tessaly::host::platform::gtk {

void present_with_focus(GtkWindow* window) {
  guint32 stamp = gtk_get_current_event_time();
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  // An unrealized window has no surface to ask through.
  if (stamp == GDK_CURRENT_TIME && surface != nullptr && GDK_IS_X11_WINDOW(surface)) {
    stamp = gdk_x11_get_server_time(surface);
  }
  gtk_window_present_with_time(window, stamp);
}

}  // namespace tessaly::host::platform::gtk
