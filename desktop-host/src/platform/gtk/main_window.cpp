/*
 * Wraps a GTK application window around an existing web view and turns its signals into the two
 * callbacks. The constructor applies the settings but leaves the window hidden until show(). The
 * signal handlers hold a raw pointer to this object, so it must stay in place while they can fire.
 */
#include "platform/gtk/main_window.hpp"

#include "platform/gtk/focus.hpp"

namespace tessaly::host::platform::gtk {

MainWindow::MainWindow(GtkApplication* app, const config::WindowSettings& settings, WebKitWebView* view, GList* icons)
    : label_(settings.label), window_(GTK_WINDOW(gtk_application_window_new(app))), view_(view) {
  gtk_window_set_title(window_, std::string(settings.title).c_str());
  gtk_window_set_default_size(window_, settings.width, settings.height);
  GdkGeometry limits{};
  limits.min_width = settings.min_width;
  limits.min_height = settings.min_height;
  // The flag limits the hints to the minimum size; the zeroed fields are ignored.
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_, settings.resizable);
  gtk_window_set_decorated(window_, settings.decorations);
  if (settings.centred) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (icons != nullptr) gtk_window_set_icon_list(window_, icons);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Showing the window later does not show its children, so the view is made visible here.
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(on_title_changed), this);
}

bool MainWindow::show() {
  gtk_widget_show(GTK_WIDGET(window_));
  return true;
}

bool MainWindow::hide() {
  gtk_widget_hide(GTK_WIDGET(window_));
  return true;
}

bool MainWindow::focus() {
  // Presenting a hidden window would also show it, so callers must call show() first.
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return false;
  present_with_focus(window_);
  return true;
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // TRUE stops GTK's default handling, which would destroy the window; with no callback set it
  // goes ahead.
  return window->on_close_requested && window->on_close_requested(*window) ? TRUE : FALSE;
}

void MainWindow::on_title_changed(WebKitWebView* view, GParamSpec*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  const char* title = webkit_web_view_get_title(view);
  if (window->on_title) window->on_title(title != nullptr ? title : "");
}

}  // namespace tessaly::host::platform::gtk
