/*
 * Ties the window, the web view, the tray and the host's hooks together for the running copy.
 * start() builds the window, connects its callbacks, begins loading the page and runs the setup
 * hook last, so that hook can already find the window. The configuration and the hooks are held by
 * reference and must outlive this object.
 */
#include "platform/gtk/gtk_shell.hpp"

#include "platform/gtk/icons.hpp"
#include "platform/gtk/web_view.hpp"

namespace tessaly::host::platform::gtk {

namespace {

constexpr int tray_icon_size = 64;

}  // namespace

GtkShell::GtkShell(const ShellConfig& config, const ShellHooks& hooks, GtkApplication* app)
    : config_(config),
      hooks_(hooks),
      app_(app),
      scheme_{config.assets, config.content_policy, config.api},
      icons_(icon_pixbufs(config.icons)) {}

GtkShell::~GtkShell() {
  tray_.reset();
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_->widget()));
}

Window* GtkShell::find_window(std::string_view label) {
  return window_ && window_->label() == label ? window_.get() : nullptr;
}

bool GtkShell::has_window_icon() const { return icons_ != nullptr; }

Status GtkShell::create_tray(TraySpec spec) {
  TrayImage image;
  if (spec.with_icon) {
    // The tray gets the icon both as a file and as a pixbuf; either may come back empty, and the
    // tray is still attempted.
    const std::string folder = std::string(g_get_user_cache_dir()) + "/" + std::string(config_.identity.app_id);
    image.file = write_icon_file(config_.icons, tray_icon_size, folder, "tray-icon");
    image.pixbuf = icon_pixbuf(config_.icons, tray_icon_size);
  }
  tray_ = std::make_unique<Tray>(std::string(config_.identity.app_id), std::move(spec), std::move(image));
  if (!tray_->ok()) return make_error(ErrorCode::unavailable, "the tray icon could not be created");
  return ok_status();
}

void GtkShell::exit(int code) {
  // Stored before quitting because run() reads it once the event loop has returned.
  exit_code_ = code;
  g_application_quit(G_APPLICATION(app_));
}

bool GtkShell::start() {
  WebKitWebView* view = make_web_view(config_, &scheme_);
  window_ = std::make_unique<MainWindow>(app_, config_.window, view, icons_.get());
  window_->on_close_requested = [this](MainWindow& window) {
    // Without a hook this yields false, and the window closes as usual.
    return hooks_.close_requested && hooks_.close_requested(*this, window);
  };
  if (hooks_.page_title) window_->on_title = [this](std::string_view title) { hooks_.page_title(*this, title); };
  load_start_page(view, config_);
  if (config_.window.visible) window_->show();
  if (config_.window.focused) window_->focus();
  if (hooks_.setup) {
    const Status status = hooks_.setup(*this);
    // A false return makes the command-line handler quit the application with exit code 1.
    if (!status) {
      g_printerr("tessaly: running the application failed: %s\n", status.error().message.c_str());
      return false;
    }
  }
  return true;
}

void GtkShell::hand_over(std::vector<std::string> args, std::string cwd) {
  if (hooks_.second_instance) hooks_.second_instance(*this, std::move(args), std::move(cwd));
}

}  // namespace tessaly::host::platform::gtk
