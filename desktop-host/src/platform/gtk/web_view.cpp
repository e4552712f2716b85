#include "platform/gtk/web_view.hpp"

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
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    const std::string_view id = webkit_feature_get_identifier(feature);
    for (const auto& wanted : feature_switches) {
      if (wanted.id == id) webkit_settings_set_feature_enabled(settings, feature, wanted.on);
    }
  }
  webkit_feature_list_unref(features);
}

// A render node is what a GPU driver offers; without one, compositing runs through a software GL stack
// that spends seconds setting up before the first frame, and the page draws faster without it.
bool has_render_device() {
  GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
  if (dir == nullptr) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir)) found = found || std::string_view(name).starts_with("renderD");
  g_dir_close(dir);
  return found;
}

WebKitSettings* make_settings() {
  WebKitSettings* settings = webkit_settings_new();
  if (!has_render_device()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  webkit_settings_set_enable_html5_local_storage(settings, TRUE);
  webkit_settings_set_enable_page_cache(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mediasource(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  apply_features(settings);
  return settings;
}

// Keyboard and Ctrl+wheel zoom are off: the page stays at its own scale.
void on_zoom(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

}  // namespace

WebKitWebView* make_web_view(const ShellConfig& config, SchemeState* scheme) {
  const std::string data = config.data_dir + "/webview";
  const std::string cache = std::string(g_get_user_cache_dir()) + "/" + std::string(config.identity.app_id);
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context, scheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* marker = webkit_user_script_new(config.marker_script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, marker);
  webkit_user_script_unref(marker);

  WebKitSettings* settings = make_settings();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_object_unref(context);
  g_object_unref(manager);
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom), nullptr);
  guard_page(view, config);
  return view;
}

void load_start_page(WebKitWebView* view, const ShellConfig& config) {
  const std::string uri = config.dev_url.empty() ? std::string(app_origin) + config.start_path : config.dev_url;
  webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace tessaly::host::platform::gtk
