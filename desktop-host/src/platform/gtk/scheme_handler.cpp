/*
 * Answers the page's requests for the app scheme inside the process. on_request sorts a request by
 * host and path: a wrong or unreadable address gets 404, an asset is answered within the same
 * call, and an API path goes through serve_api and dispatch to the backend. A request body is
 * collected asynchronously and a backend reply is queued for the main loop, so Pending and
 * BodyRead hold references that keep the request alive in between. Every route ends in finish,
 * which turns an http::Response into WebKit's answer.
 */
#include "platform/gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <string_view>

#include "assets/asset_server.hpp"
#include "http/message.hpp"
#include "platform/gtk/owned.hpp"

namespace tessaly::host::platform::gtk {

namespace {

// The body as bytes WebKit may keep: they hold the string itself (a remembered answer stays shared with the
// cache), so nothing is copied.
GBytes* body_bytes(http::Response& response) {
  // A shared body wins over the plain one; otherwise the plain text moves into a new shared
  // string, so both cases end with the same kind of owner.
  auto owner = response.shared_body ? std::move(response.shared_body)
                                    : std::make_shared<const std::string>(std::move(response.body));
  const std::string& text = *owner;
  // Moving the pointer leaves the string itself in place, so text stays valid until the free
  // function deletes keep.
  auto* keep = new std::shared_ptr<const std::string>(std::move(owner));
  return g_bytes_new_with_free_func(
      text.data(), text.size(), [](gpointer p) { delete static_cast<std::shared_ptr<const std::string>*>(p); }, keep);
}

// Hand the answer to WebKit. Content-Type goes into the header list too: the page reads it from there.
void finish(WebKitURISchemeRequest* request, http::Response response) {
  const Owned<GBytes, g_bytes_unref> bytes(body_bytes(response));
  // The stream keeps its own reference to the bytes, so WebKit can read on after the locals here
  // are released.
  const auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto owned_answer =
      adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  WebKitURISchemeResponse* answer = owned_answer.get();
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    if (http::iequals(name, "content-type")) {
      webkit_uri_scheme_response_set_content_type(answer, value.c_str());
    }
    // Appending keeps repeated names as separate entries.
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer);
}

struct Pending {
  GObjectRef<WebKitURISchemeRequest> request;
  http::Response response;
};

// Takes ownership of data, so it must run just once; G_SOURCE_REMOVE sees to that.
gboolean finish_pending(gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  finish(pending->request.get(), std::move(pending->response));
  return G_SOURCE_REMOVE;
}

struct BodyRead {
  GObjectRef<WebKitURISchemeRequest> request;
  api::ApiBackend* api;
  http::Request message;
  GObjectRef<GOutputStream> sink;
};

// Leaves one extra reference on the request for the reply. The backend has to reply exactly once:
// with no reply the reference is never dropped, and a second reply would adopt it again.
void dispatch(WebKitURISchemeRequest* request, api::ApiBackend* api, http::Request message) {
  // The reference travels with the answer and is dropped on the main loop, never on the worker's thread; the
  // reply must be copyable, so it carries the reference as a plain pointer until finish_pending adopts it.
  WebKitURISchemeRequest* held = share(request).release();
  api->handle(std::move(message), [held](http::Response response) {
    // The backend answers on a worker thread; WebKit is touched only from the main loop.
    g_idle_add(finish_pending, new Pending{adopt(held), std::move(response)});
  });
}

// Takes ownership of the BodyRead. A negative size means the copy failed, which the page sees as
// status 400; zero is a valid empty body.
void on_body_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
  const gssize size = g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, nullptr);
  if (size < 0) {
    http::Response bad;
    bad.status = 400;
    finish(read->request.get(), std::move(bad));
  } else {
    auto* memory = G_MEMORY_OUTPUT_STREAM(read->sink.get());
    read->message.body.assign(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                              g_memory_output_stream_get_data_size(memory));
    dispatch(read->request.get(), read->api, std::move(read->message));
  }
}

// The path keeps its percent escapes, as on_request parses the URI encoded: /api/a%20b?x=1 gives
// path /api/a%20b and query x=1.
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
  const auto body = adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {
    dispatch(request, state->api, std::move(message));
    return;
  }
  // Read the body without blocking the window: it may come from a file or a blob.
  auto* read =
      new BodyRead{share(request), state->api, std::move(message), adopt(g_memory_output_stream_new_resizable())};
  // Returns at once. From here read belongs to on_body_read, and the pending copy holds its own
  // reference to body.
  g_output_stream_splice_async(
      read->sink.get(), body.get(),
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr, on_body_read, read);
}

// The slash belongs to the prefix, so /api/health matches but /apix stays an asset path.
bool is_api_path(std::string_view path) { return path == "/api" || path.starts_with("/api/"); }

// Runs for each request of the scheme. Without a backend, API paths fall through to the assets as
// well.
void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* state = static_cast<SchemeState*>(data);
  const Owned<GUri, g_uri_unref> owned_uri(
      g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr));
  GUri* uri = owned_uri.get();
  const char* host = uri != nullptr ? g_uri_get_host(uri) : nullptr;
  if (host == nullptr || std::string_view(host) != "localhost") {
    http::Response missing;
    missing.status = 404;
    finish(request, std::move(missing));
  } else if (is_api_path(g_uri_get_path(uri)) && state->api != nullptr) {
    serve_api(request, state, uri);
  } else {
    // A malformed escape such as %zz yields null, which is served as the empty path.
    const Owned<char, g_free> path(g_uri_unescape_string(g_uri_get_path(uri), nullptr));
    finish(request, assets::serve(state->assets, path ? path.get() : "", state->content_policy));
  }
}

}  // namespace

// No destroy callback is given, so state stays owned by the caller.
void register_app_scheme(WebKitWebContext* context, SchemeState* state) {
  webkit_web_context_register_uri_scheme(context, app_scheme, on_request, state, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace tessaly::host::platform::gtk
