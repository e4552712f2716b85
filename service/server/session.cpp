#include "session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "api/error_response.hpp"
#include "memory_release.hpp"
#include "request_log.hpp"

namespace tessaly::server {
namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr auto kDrainTime = std::chrono::seconds(2);  // lets a refused client read its answer before the close
constexpr auto kShutdownGrace = std::chrono::milliseconds(250);

bool is_disconnect(const beast::error_code& ec) {
  return ec == bhttp::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
         ec == asio::error::operation_aborted || ec == asio::error::broken_pipe || ec == asio::error::bad_descriptor;
}
}  // namespace

Session::Session(tcp::socket&& socket, SessionContext& context) : stream_(std::move(socket)), context_(context) {
  beast::error_code ec;
  auto endpoint = stream_.socket().remote_endpoint(ec);
  if (!ec) remote_ = endpoint.address().to_string();
}

Session::~Session() { context_.registry.remove(this); }

void Session::start() {
  context_.registry.add(this);
  asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::do_wait, shared_from_this()));
}

// A session between requests stops waiting; one that has a request in hand (reading, handling or writing
// it) finishes that request and then closes.
void Session::shutdown() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    if (self->state_ == State::Waiting) self->stream_.cancel();
  });
}

void Session::close_now() {
  state_ = State::Closing;
  beast::error_code ec;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
  stream_.close();
}

// Waits for the first byte of a request: the header time-out before the first one, the idle time-out
// between requests. Once shutdown has begun, a request already on its way gets a short last call.
void Session::do_wait() {
  state_ = State::Waiting;
  if (buffer_.size() > 0) {
    request_start_ = Clock::now();
    return do_read_header();
  }
  if (context_.stopping) {
    if (last_call_) return close_now();
    last_call_ = true;
    stream_.expires_after(kShutdownGrace);
  } else {
    stream_.expires_after(first_request_ ? context_.limits.header_timeout : context_.limits.idle_timeout);
  }
  stream_.async_read_some(buffer_.prepare(4096), beast::bind_front_handler(&Session::on_wait, shared_from_this()));
}

void Session::on_wait(beast::error_code ec, std::size_t bytes) {
  if (ec == asio::error::operation_aborted && context_.stopping && !last_call_) return do_wait();
  if (ec) return close_now();  // idle time-out, the client went away, or the last call passed
  buffer_.commit(bytes);
  request_start_ = Clock::now();
  do_read_header();
}

void Session::do_read_header() {
  state_ = State::Reading;
  log_method_.clear();
  log_path_.clear();
  parser_.emplace();
  apply_limits(*parser_, context_.limits);
  stream_.expires_at(request_start_ + context_.limits.header_timeout);
  bhttp::async_read_header(stream_, buffer_, *parser_,
                           beast::bind_front_handler(&Session::on_read_header, shared_from_this()));
}

void Session::on_read_header(beast::error_code ec, std::size_t) {
  if (ec) return fail_read(ec);
  const auto& req = parser_->get();
  log_method_ = std::string(req.method_string());
  log_path_ = std::string(req.target());
  if (auto ok = check_header(req, context_.limits); !ok) {
    drain_on_close_ = true;
    return do_write(api::error_response(ok.error()), true);
  }
  if (!parser_->is_done() && http::iequals(req[bhttp::field::expect], "100-continue")) return do_continue();
  do_read_body();
}

void Session::do_continue() {
  stream_.expires_after(context_.limits.write_timeout);
  asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                    beast::bind_front_handler(&Session::on_continue, shared_from_this()));
}

void Session::on_continue(beast::error_code ec, std::size_t) {
  if (ec) return close_now();
  do_read_body();
}

void Session::do_read_body() {
  if (parser_->is_done()) return do_handle();
  stream_.expires_at(request_start_ + context_.limits.request_timeout);
  bhttp::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::on_read_body, shared_from_this()));
}

void Session::on_read_body(beast::error_code ec, std::size_t) {
  if (ec) return fail_read(ec);
  do_handle();
}

void Session::fail_read(beast::error_code ec) {
  if (parser_ && parser_->is_header_done() && log_method_.empty()) {
    log_method_ = std::string(parser_->get().method_string());
    log_path_ = std::string(parser_->get().target());
  }
  if (ec == beast::error::timeout) {
    // The stream is already closed; the log still tells that a slow client was cut off.
    write_log_line(format_request_log(log_method_, log_path_, 408, Clock::now() - request_start_));
    return close_now();
  }
  if (is_disconnect(ec) || state_ == State::Closing) return close_now();
  drain_on_close_ = true;
  do_write(api::error_response(error_for_parse_failure(ec, context_.limits)), true);
}

void Session::do_handle() {
  state_ = State::Handling;
  stream_.expires_never();
  BeastRequest req = parser_->release();
  parser_.reset();
  version_ = req.version();
  keep_alive_ = req.keep_alive();
  head_ = req.method() == bhttp::verb::head;
  auto request = to_request(std::move(req), remote_);
  if (!request) return do_write(api::error_response(request.error()), !keep_alive_);

  context_.running.fetch_add(1);
  asio::post(context_.workers, [self = shared_from_this(), request = std::move(*request)]() mutable {
    http::Response response = self->context_.dispatcher.dispatch(request);
    self->large_exchange_ = request.body.size() + response.body.size() >= kTrimAfterBytes;
    request = {};  // its body may be megabytes: gone before the answer is written and the memory trimmed
    self->context_.running.fetch_sub(1);
    asio::post(self->stream_.get_executor(),
               [self, response = std::move(response)]() mutable { self->on_handled(std::move(response)); });
  });
}

void Session::on_handled(http::Response response) { do_write(std::move(response), !keep_alive_ || context_.stopping); }

void Session::do_write(http::Response response, bool close) {
  state_ = State::Writing;
  response_ = std::make_shared<BeastResponse>(to_beast(std::move(response), version_, !close, head_));
  stream_.expires_after(context_.limits.write_timeout);
  bhttp::async_write(stream_, *response_, beast::bind_front_handler(&Session::on_write, shared_from_this(), close));
}

void Session::on_write(bool close, beast::error_code ec, std::size_t) {
  write_log_line(format_request_log(log_method_, log_path_, static_cast<int>(response_->result_int()),
                                    Clock::now() - request_start_));
  response_.reset();
  if (large_exchange_) {
    large_exchange_ = false;
    asio::post(context_.workers, [] { release_free_memory(); });  // off the I/O thread
  }
  if (ec) return close_now();
  if (close) {
    if (!drain_on_close_) return close_now();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    state_ = State::Closing;
    stream_.expires_after(kDrainTime);
    return do_drain();
  }
  first_request_ = false;
  head_ = false;
  do_wait();
}

// After refusing a request the rest of what the client sends is read and dropped, so that closing does not
// reset the connection before the client has read the refusal.
void Session::do_drain() {
  stream_.async_read_some(asio::buffer(drain_), beast::bind_front_handler(&Session::on_drain, shared_from_this()));
}

void Session::on_drain(beast::error_code ec, std::size_t) {
  if (ec) return close_now();
  do_drain();
}

}  // namespace tessaly::server
