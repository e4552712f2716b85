/*
 * Declares the accept loop: open() gives a bound, listening object, start() begins accepting and
 * stop() ends it. start() and stop() use shared_from_this(), so a shared_ptr must own the
 * listener.
 */
#pragma once
// Accepts connections and starts a session for each, each on its own strand.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <memory>

#include "common/result.hpp"
#include "session.hpp"

namespace tessaly::server {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  static Result<std::shared_ptr<Listener>> open(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& at,
                                                SessionContext& context);
  Listener(boost::asio::io_context& io, SessionContext& context);
  // Gives a default endpoint if the socket cannot be queried.
  boost::asio::ip::tcp::endpoint local_endpoint() const;
  void start();
  void stop();  // safe from any thread

 private:
  void do_accept();
  void on_accept(boost::beast::error_code ec, boost::asio::ip::tcp::socket socket);

  boost::asio::io_context& io_;
  // Must stay above acceptor_ and retry_, which are constructed from it.
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  SessionContext& context_;
};

}  // namespace tessaly::server
