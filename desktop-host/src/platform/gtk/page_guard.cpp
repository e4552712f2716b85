#include "platform/gtk/page_guard.hpp"

#include <string>
#include <string_view>

#include "platform/gtk/scheme_handler.hpp"

namespace tessaly::host::platform::gtk {

namespace {

bool is_own_page(const char* uri, const ShellConfig& config) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::string origin = std::string(app_origin) + "/";
  return text.starts_with(origin) || text == app_origin ||
         (!config.dev_url.empty() && text.starts_with(config.dev_url));
}

// The window only ever shows the UI: a link to another site opens in the user's browser instead.
void open_outside(WebKitWebView* view, const char* uri) {
  if (uri == nullptr) return;
  const std::string_view text(uri);
  if (!text.starts_with("https://") && !text.starts_with("http://") && !text.starts_with("mailto:")) return;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, uri, GDK_CURRENT_TIME, nullptr);
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  const auto* config = static_cast<const ShellConfig*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool own = is_own_page(uri, *config);
  if (own && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  for (std::string_view local : {"blob:", "about:", "data:"}) {  // exported files, blank frames
    if (uri != nullptr && std::string_view(uri).starts_with(local)) return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  if (!own) open_outside(view, uri);
  return TRUE;
}

// The record page asks for the microphone; only the UI's own pages may have it.
gboolean on_permission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  const auto* config = static_cast<const ShellConfig*>(data);
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) && is_own_page(webkit_web_view_get_uri(view), *config)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// A crashed web process leaves a blank window that may stay hidden for hours: load the UI again.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

}  // namespace

void guard_page(WebKitWebView* view, const ShellConfig& config) {
  auto* data = const_cast<ShellConfig*>(&config);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), data);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission), data);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

}  // namespace tessaly::host::platform::gtk
