#pragma once
// One client connection: read a request within its deadlines, have a worker answer it, write the answer,
// and keep the connection for the next request while the client wants it.
#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "config.hpp"
#include "dispatcher.hpp"
#include "message_convert.hpp"

namespace tessaly::server {

class Session;

// Every open session, so that shutdown can close the idle ones and wait for the busy ones.
class SessionRegistry {
 public:
  void add(Session* session);
  void remove(Session* session);
  void close_idle();  // asks each session to close once it has no request in hand
  bool wait_empty_until(std::chrono::steady_clock::time_point deadline);
  std::size_t size();

 private:
  std::mutex mutex_;
  std::condition_variable empty_;
  std::unordered_set<Session*> sessions_;
};

struct SessionContext {
  const Dispatcher& dispatcher;
  const Limits& limits;
  boost::asio::thread_pool& workers;
  SessionRegistry& registry;
  std::atomic<bool>& stopping;
  std::atomic<int>& running;  // requests inside the dispatcher right now
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket&& socket, SessionContext& context);
  ~Session();
  void start();
  void shutdown();  // safe from any thread

 private:
  enum class State { Waiting, Reading, Handling, Writing, Closing };
  using Clock = std::chrono::steady_clock;

  void do_wait();
  void on_wait(boost::beast::error_code ec, std::size_t bytes);
  void do_read_header();
  void on_read_header(boost::beast::error_code ec, std::size_t bytes);
  void do_continue();
  void on_continue(boost::beast::error_code ec, std::size_t bytes);
  void do_read_body();
  void on_read_body(boost::beast::error_code ec, std::size_t bytes);
  void do_handle();
  void on_handled(http::Response response);
  void do_write(http::Response response, bool close);
  void on_write(bool close, boost::beast::error_code ec, std::size_t bytes);
  void do_drain();
  void on_drain(boost::beast::error_code ec, std::size_t bytes);
  void fail_read(boost::beast::error_code ec);
  void close_now();

  boost::beast::tcp_stream stream_;
  SessionContext& context_;
  boost::beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::shared_ptr<BeastResponse> response_;
  State state_ = State::Waiting;
  bool first_request_ = true;
  bool drain_on_close_ = false;
  bool large_exchange_ = false;  // set by the worker before it hands the answer back
  bool last_call_ = false;
  Clock::time_point request_start_;
  std::string remote_;
  // What the log line names: method and path of the request in hand.
  std::string log_method_;
  std::string log_path_;
  unsigned version_ = 11;
  bool keep_alive_ = true;
  bool head_ = false;
  char drain_[4096];
};

}  // namespace tessaly::server
