#pragma once
// The tray icon: a StatusNotifier item with its D-Bus menu, and on X11 trays without a StatusNotifier host
// a status icon of our own (the library's own fallback cannot report the left button's release).
#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/owned.hpp"
#include "platform/platform.hpp"

namespace tessaly::host::platform::gtk {

struct TrayImage {
  std::string file;              // for the StatusNotifier host; empty: none
  GObjectRef<GdkPixbuf> pixbuf;  // for the status icon
};

class Tray {
 public:
  Tray(const std::string& id, TraySpec spec, TrayImage image);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  bool ok() const { return indicator_ != nullptr && menu_ != nullptr; }

 private:
  static GtkStatusIcon* make_status_icon(void* indicator);
  static void drop_status_icon(void* indicator, GtkStatusIcon* icon);
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  static void on_popup(GtkStatusIcon* icon, guint button, guint time, gpointer self);

  // Released in reverse order: the indicator first, as it still refers to the menu.
  TraySpec spec_;
  TrayImage image_;
  GObjectRef<GtkWidget> menu_;
  GObjectRef<GObject> indicator_;  // an AppIndicator
};

}  // namespace tessaly::host::platform::gtk
