#include "platform/gtk/web_view.hpp"

#include "platform/gtk/owned.hpp"
#include "platform/gtk/page_guard.hpp"

#include <array>
#include <string>
#include <string_view>

namespace tessaly::host::platform::gtk {

namespace {

struct FeatureSwitch {
  std::string_view id;
  bool on;
};

// Off by default in this engine; the UI stores recordings in the private file system (createWritable needs
// AccessHandle) and asks for storage estimates. The window may be hidden for hours: its timers must not slow.
constexpr std::array<FeatureSwitch, 7> feature_switches{{
    {"FileSystem", true},
    {"AccessHandle", true},
    {"FileSystemWritableStream", true},
    {"StorageAPI", true},
    {"StorageAPIEstimate", true},
    {"HiddenPageDOMTimerThrottling", false},
    {"PageVisibilityBasedProcessSuppression", false},
}};

void apply_features(WebKitSettings* settings) {
  const Owned<WebKitFeatureList, webkit_feature_list_unref> features(webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
    const std::string_view id = webkit_feature_get_identifier(feature);
    for (const auto& wanted : feature_switches) {
      if (wanted.id == id) webkit_settings_set_feature_enabled(settings, feature, wanted.on);
    }
  }
}

// A render node is what a GPU driver offers; without one, compositing runs through a software GL stack
// that spends seconds setting up before the first frame, and the page draws faster without it.
bool has_render_device() {
  const Owned<GDir, g_dir_close> dir(g_dir_open("/dev/dri", 0, nullptr));
  if (!dir) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir.get())) found = found || std::string_view(name).starts_with("renderD");
  return found;
}

GObjectRef<WebKitSettings> make_settings(bool mock_capture_devices) {
  auto owned = adopt(webkit_settings_new());
  WebKitSettings* settings = owned.get();
  if (!has_render_device()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  webkit_settings_set_enable_html5_local_storage(settings, TRUE);
  webkit_settings_set_enable_page_cache(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mediasource(settings, TRUE);
  if (mock_capture_devices) webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  apply_features(settings);
  return owned;
}

// Keyboard and Ctrl+wheel zoom are off: the page stays at its own scale.
void on_zoom(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

}  // namespace

WebKitWebView* make_web_view(const ShellConfig& config, SchemeState* scheme) {
  const std::string data = config.data_dir + "/webview";
  const std::string cache = std::string(g_get_user_cache_dir()) + "/" + std::string(config.identity.app_id);
  // The view keeps references of its own to everything it is built with.
  auto manager = adopt(WEBKIT_WEBSITE_DATA_MANAGER(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr)));
  auto context = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context.get(), scheme);

  auto content = adopt(webkit_user_content_manager_new());
  const Owned<WebKitUserScript, webkit_user_script_unref> marker(
      webkit_user_script_new(config.marker_script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content.get(), marker.get());

  const auto settings = make_settings(config.mock_capture_devices);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                            content.get(), "settings", settings.get(), nullptr));
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom), nullptr);
  guard_page(view, config);
  return view;
}

void load_start_page(WebKitWebView* view, const ShellConfig& config) {
  const std::string uri = config.dev_url.empty() ? std::string(app_origin) + config.start_path : config.dev_url;
  webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace tessaly::host::platform::gtk
