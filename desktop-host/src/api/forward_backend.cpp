/*
 * Passes each request to a remote service with a blocking libcurl transfer on a pool thread and
 * hands the result to the reply callback. Header fields are filtered in both directions by the
 * same list, and a transfer that fails at any stage becomes a bare 502. Destruction raises a
 * shared flag that running transfers poll, so joining the pool does not wait for a slow service.
 */
#include <array>
#include <atomic>
#include <chrono>
#include <string_view>

#include "api/api_backend.hpp"
#include "api/worker_pool.hpp"
#include "common/curl_handle.hpp"

namespace tessaly::host::api {

namespace {

using namespace std::chrono_literals;

// A parse of a long meeting may take the service up to 300 s; leave room for the transfer.
constexpr auto connect_timeout = 5s;
constexpr auto request_timeout = 330s;

// Fields that describe one connection or that the transfer sets itself; everything else passes.
bool passes(std::string_view name) {
  static constexpr std::array<std::string_view, 9> own{
      "host", "content-length", "connection", "keep-alive",     "transfer-encoding",
      "te",   "upgrade",        "expect",     "accept-encoding"};
  // The comparison ignores case, as HTTP field names do: "Content-Length" and "content-length" are
  // both held back.
  for (auto field : own) {
    if (http::iequals(field, name)) return false;
  }
  return true;
}

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // Cannot be npos here, since a character outside the set was already found.
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  // Called once per chunk, so it appends. Returning any other count than was given makes libcurl
  // abort the transfer.
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& response = *static_cast<http::Response*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    response.headers.clear();  // a new status line (after 100 Continue or a redirect) starts over
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    auto name = trim(line.substr(0, colon));
    if (passes(name)) response.headers.emplace_back(std::move(name), trim(line.substr(colon + 1)));
  }
  return size * count;
}

http::Response bad_gateway() {
  http::Response response;
  response.status = 502;
  return response;
}

// Non-zero aborts the transfer: the program is quitting and must not wait for a slow service.
int on_progress(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// Blocks the calling worker until the transfer ends. The request, the field list and the response
// must outlive curl_easy_perform, because libcurl is given pointers into them.
http::Response forward(const std::string& base, const http::Request& request, const std::atomic<bool>& stopping) {
  const curl::Easy handle = curl::easy();
  if (!handle) return bad_gateway();
  CURL* curl = handle.get();
  std::string url = base + request.path;
  if (!request.query.empty()) url.append("?").append(request.query);

  curl::List fields;
  for (const auto& [name, value] : request.headers) {
    if (passes(name) && !curl::append(fields, (name + ": " + value).c_str())) return bad_gateway();
  }
  // A field with a colon and no value tells libcurl to leave out its own Expect header, so larger
  // bodies are sent without waiting for a 100 Continue.
  if (!curl::append(fields, "Expect:")) return bad_gateway();

  http::Response response;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // A custom method changes only the request word; without NOBODY libcurl would wait for a body
  // that a HEAD answer never has.
  if (request.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
    // libcurl does not copy this buffer. The explicit size lets bodies with zero bytes pass whole,
    // and an empty POST still announces a length of 0.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout / 1ms));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request_timeout / 1ms));
  // Keeps libcurl from using signals for timeouts, which does not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The progress callback is called only while NOPROGRESS is 0.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Anything already received is dropped on failure, so a body cut short never reaches the page
  // with a good status.
  if (code != CURLE_OK || status < 100) return bad_gateway();
  response.status = static_cast<int>(status);
  return response;
}

class ForwardBackend final : public ApiBackend {
 public:
  explicit ForwardBackend(std::string base) : base_(std::move(base)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
  }

  // Runs before the members are destroyed, so the flag is up when pool_ joins. Jobs still queued
  // then run too, and their transfers are aborted, so each still gets its reply.
  ~ForwardBackend() override { stopping_ = true; }

  void handle(http::Request request, Reply reply) override {
    pool_.post(
        [this, request = std::move(request), reply = std::move(reply)] { reply(forward(base_, request, stopping_)); });
  }

 private:
  std::string base_;
  std::atomic<bool> stopping_{false};
  // Must stay the last member: it is destroyed first, while base_ and stopping_, which its jobs
  // read, still exist.
  WorkerPool pool_{8};  // a parse may hold one for minutes
};

}  // namespace

std::unique_ptr<ApiBackend> make_forward_backend(std::string service_url) {
  // The function static runs the global set-up once, before the first backend can create a handle,
  // however many backends are made.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  return std::make_unique<ForwardBackend>(std::move(service_url));
}

}  // namespace tessaly::host::api
