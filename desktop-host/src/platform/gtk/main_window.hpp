#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "platform/platform.hpp"

namespace tessaly::host::platform::gtk {

// A top-level GTK window holding the web view, built from the window settings.
class MainWindow final : public Window {
 public:
  MainWindow(GtkApplication* app, const config::WindowSettings& settings, WebKitWebView* view, GList* icons);

  bool show() override;
  bool hide() override;
  bool focus() override;

  std::string_view label() const { return label_; }
  GtkWindow* widget() const { return window_; }
  WebKitWebView* view() const { return view_; }

  std::function<bool(MainWindow&)> on_close_requested;  // true keeps the window
  std::function<void(std::string_view)> on_title;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_title_changed(WebKitWebView*, GParamSpec*, gpointer self);

  std::string label_;
  GtkWindow* window_;
  WebKitWebView* view_;
};

}  // namespace tessaly::host::platform::gtk
