#include "platform/gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <string_view>

#include "assets/asset_server.hpp"
#include "http/message.hpp"

namespace tessaly::host::platform::gtk {

namespace {

// The body as bytes WebKit may keep: they hold the string itself (a remembered answer stays shared with the
// cache), so nothing is copied.
GBytes* body_bytes(http::Response& response) {
  auto owner = response.shared_body ? std::move(response.shared_body)
                                    : std::make_shared<const std::string>(std::move(response.body));
  const std::string& text = *owner;
  auto* keep = new std::shared_ptr<const std::string>(std::move(owner));
  return g_bytes_new_with_free_func(
      text.data(), text.size(), [](gpointer p) { delete static_cast<std::shared_ptr<const std::string>*>(p); }, keep);
}

// Hand the answer to WebKit. Content-Type goes into the header list too: the page reads it from there.
void finish(WebKitURISchemeRequest* request, http::Response response) {
  GBytes* bytes = body_bytes(response);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    if (http::iequals(name, "content-type")) {
      webkit_uri_scheme_response_set_content_type(answer, value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

struct Pending {
  WebKitURISchemeRequest* request;  // owned reference
  http::Response response;
};

gboolean finish_pending(gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  finish(pending->request, std::move(pending->response));
  g_object_unref(pending->request);
  return G_SOURCE_REMOVE;
}

struct BodyRead {
  WebKitURISchemeRequest* request;  // owned reference
  api::ApiBackend* api;
  http::Request message;
  GOutputStream* sink;
};

void dispatch(WebKitURISchemeRequest* request, api::ApiBackend* api, http::Request message) {
  g_object_ref(request);
  api->handle(std::move(message), [request](http::Response response) {
    // The backend answers on a worker thread; WebKit is touched only from the main loop.
    g_idle_add(finish_pending, new Pending{request, std::move(response)});
  });
}

void on_body_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
  const gssize size = g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, nullptr);
  if (size < 0) {
    http::Response bad;
    bad.status = 400;
    finish(read->request, std::move(bad));
  } else {
    auto* memory = G_MEMORY_OUTPUT_STREAM(read->sink);
    read->message.body.assign(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                              g_memory_output_stream_get_data_size(memory));
    dispatch(read->request, read->api, std::move(read->message));
  }
  g_object_unref(read->sink);
  g_object_unref(read->request);
}

http::Request api_message(WebKitURISchemeRequest* request, GUri* uri) {
  http::Request message;
  message.method = webkit_uri_scheme_request_get_http_method(request);
  message.path = g_uri_get_path(uri);
  if (const char* query = g_uri_get_query(uri)) message.query = query;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value)) message.headers.emplace_back(name, value);
  }
  return message;
}

void serve_api(WebKitURISchemeRequest* request, SchemeState* state, GUri* uri) {
  auto message = api_message(request, uri);
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (body == nullptr) {
    dispatch(request, state->api, std::move(message));
    return;
  }
  // Read the body without blocking the window: it may come from a file or a blob.
  auto* read = new BodyRead{request, state->api, std::move(message), g_memory_output_stream_new_resizable()};
  g_object_ref(request);
  g_output_stream_splice_async(
      read->sink, body,
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr, on_body_read, read);
  g_object_unref(body);
}

bool is_api_path(std::string_view path) { return path == "/api" || path.starts_with("/api/"); }

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* state = static_cast<SchemeState*>(data);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  const char* host = uri != nullptr ? g_uri_get_host(uri) : nullptr;
  if (host == nullptr || std::string_view(host) != "localhost") {
    http::Response missing;
    missing.status = 404;
    finish(request, std::move(missing));
  } else if (is_api_path(g_uri_get_path(uri)) && state->api != nullptr) {
    serve_api(request, state, uri);
  } else {
    char* path = g_uri_unescape_string(g_uri_get_path(uri), nullptr);
    finish(request, assets::serve(state->assets, path != nullptr ? path : "", state->content_policy));
    g_free(path);
  }
  if (uri != nullptr) g_uri_unref(uri);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, SchemeState* state) {
  webkit_web_context_register_uri_scheme(context, app_scheme, on_request, state, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace tessaly::host::platform::gtk
