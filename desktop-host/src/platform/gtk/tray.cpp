/*
 * Shows one tray indicator with a menu and passes its events to the callbacks in the TraySpec. The
 * constructor builds the menu, replaces the indicator class's fallback functions and only then
 * creates the indicator. Where the library falls back to a status icon, make_status_icon finds the
 * Tray through data attached to the indicator and connects the icon's signals to it. Menu choices
 * reach on_menu through on_item, and clicks reach on_click through on_button.
 */
#include "platform/gtk/tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

namespace tessaly::host::platform::gtk {

namespace {

// The fallback functions receive only the indicator, so the Tray is attached to it under this key.
constexpr const char* tray_key = "tessaly-tray";

// Callback data for one menu item. on_menu points into the Tray's own spec_, which therefore has
// to stay at its address while the menu lives.
struct ItemChoice {
  Tray* tray;
  std::string id;
  std::function<void(std::string_view)>* on_menu;
};

void on_item(GtkMenuItem*, gpointer data) {
  auto* choice = static_cast<ItemChoice*>(data);
  if (*choice->on_menu) (*choice->on_menu)(choice->id);
}

void free_choice(gpointer data, GClosure*) { delete static_cast<ItemChoice*>(data); }

// GDK numbers the buttons from 1; extra ones, such as 8, become other.
MouseButton button_of(guint button) {
  switch (button) {
    case 1:
      return MouseButton::left;
    case 2:
      return MouseButton::middle;
    case 3:
      return MouseButton::right;
    default:
      return MouseButton::other;
  }
}

}  // namespace

Tray::Tray(const std::string& id, TraySpec spec, TrayImage image)
    : spec_(std::move(spec)), image_(std::move(image)), menu_(adopt(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())))) {
  for (const auto& entry : spec_.menu) {
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    // The connection owns the ItemChoice: free_choice deletes it when the closure goes away with
    // the item.
    g_signal_connect_data(item, "activate", G_CALLBACK(on_item), new ItemChoice{this, entry.id, &spec_.on_menu},
                          free_choice, GConnectFlags{});
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), item);
  }
  // GTK 3 widgets start hidden; for a menu this call shows the items without popping up the menu
  // itself.
  gtk_widget_show_all(menu_.get());

  // The class's fallback is replaced before the first indicator exists: ours reports button releases.
  const Owned<AppIndicatorClass, g_type_class_unref> klass(
      static_cast<AppIndicatorClass*>(g_type_class_ref(APP_INDICATOR_TYPE)));
  klass->fallback = [](AppIndicator* indicator) { return make_status_icon(indicator); };
  klass->unfallback = [](AppIndicator* indicator, GtkStatusIcon* icon) { drop_status_icon(indicator, icon); };

  AppIndicator* indicator =
      app_indicator_new(id.c_str(), image_.file.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  // indicator_ stays null here, so ok() reports the failure.
  if (indicator == nullptr) return;
  indicator_ = adopt(G_OBJECT(indicator));
  // Attached before the indicator becomes active, so that a fallback finds its Tray; otherwise
  // make_status_icon would return an icon with no image and no handlers.
  g_object_set_data(indicator_.get(), tray_key, this);
  app_indicator_set_menu(indicator, GTK_MENU(menu_.get()));
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
}

Tray::~Tray() = default;

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

GtkStatusIcon* Tray::make_status_icon(void* indicator) {
  auto* self = static_cast<Tray*>(g_object_get_data(G_OBJECT(indicator), tray_key));
  GtkStatusIcon* icon = self != nullptr && self->image_.pixbuf
                            ? gtk_status_icon_new_from_pixbuf(self->image_.pixbuf.get())
                            : gtk_status_icon_new();
  if (self != nullptr) {
    g_signal_connect(icon, "button-press-event", G_CALLBACK(on_button), self);
    g_signal_connect(icon, "button-release-event", G_CALLBACK(on_button), self);
    g_signal_connect(icon, "popup-menu", G_CALLBACK(on_popup), self);
  }
  gtk_status_icon_set_visible(icon, TRUE);
  return icon;
}

// Counterpart of make_status_icon: it releases the reference that the library received there.
void Tray::drop_status_icon(void*, GtkStatusIcon* icon) {
  if (icon == nullptr) return;
  gtk_status_icon_set_visible(icon, FALSE);
  g_object_unref(icon);
}

gboolean Tray::on_button(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  // GDK adds a separate double-click event between the second press and its release. Dropping it
  // leaves two presses and two releases for a double click.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
  const TrayClick click{button_of(event->button),
                        event->type == GDK_BUTTON_RELEASE ? ButtonState::released : ButtonState::pressed};
  if (self->spec_.on_click) self->spec_.on_click(click);
  return FALSE;  // the right button still opens the menu
}

void Tray::on_popup(GtkStatusIcon* icon, guint button, guint time, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  // The position function takes the icon as its user data, so the menu opens beside it.
  gtk_menu_popup(GTK_MENU(self->menu_.get()), nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace tessaly::host::platform::gtk
