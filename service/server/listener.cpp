/*
 * Opens a listening socket and runs an accept loop that hands each new connection to its own
 * Session. At most one accept or one retry wait is pending at a time; both complete on strand_, so
 * acceptor_ and retry_ need no lock once start() has run. Pending handlers hold a shared pointer
 * to the listener, which keeps it alive until stop() makes them finish.
 */
#include "listener.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/strand.hpp>

#include "request_log.hpp"

namespace tessaly::server {
namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

Listener::Listener(asio::io_context& io, SessionContext& context)
    : io_(io), strand_(asio::make_strand(io)), acceptor_(strand_), retry_(strand_), context_(context) {}

Result<std::shared_ptr<Listener>> Listener::open(asio::io_context& io, const tcp::endpoint& at,
                                                 SessionContext& context) {
  // The steps below share ec and each runs only after the last succeeded, so the message names the
  // first failure.
  auto listener = std::make_shared<Listener>(io, context);
  beast::error_code ec;
  auto& a = listener->acceptor_;
  a.open(at.protocol(), ec);
  if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(at, ec);
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    return make_error(ErrorCode::unavailable, "cannot listen on " + at.address().to_string() + ":" +
                                                  std::to_string(at.port()) + ": " + ec.message());
  return listener;
}

tcp::endpoint Listener::local_endpoint() const {
  beast::error_code ec;
  return acceptor_.local_endpoint(ec);
}

void Listener::start() { asio::dispatch(strand_, beast::bind_front_handler(&Listener::do_accept, shared_from_this())); }

void Listener::stop() {
  asio::post(strand_, [self = shared_from_this()] {
    beast::error_code ec;
    self->acceptor_.close(ec);
    self->retry_.cancel();
  });
}

void Listener::do_accept() {
  // Cancelling retry_ cannot recall a wait handler already queued, so one may still arrive here
  // after the close.
  if (!acceptor_.is_open()) return;
  // The new socket gets a fresh strand, so sessions run in parallel while each one's handlers stay
  // serial.
  acceptor_.async_accept(asio::make_strand(io_), beast::bind_front_handler(&Listener::on_accept, shared_from_this()));
}

void Listener::on_accept(beast::error_code ec, tcp::socket socket) {
  // An accept that succeeded just before the close arrives without an error, hence the second
  // test.
  if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) {
    // Out of descriptors and the like: wait a little instead of spinning on the error.
    write_log_line("accept failed: " + ec.message());
    retry_.expires_after(std::chrono::milliseconds(100));
    retry_.async_wait([self = shared_from_this()](beast::error_code wait_ec) {
      if (!wait_ec) self->do_accept();
    });
    return;
  }
  if (context_.stopping) return;
  beast::error_code opt_ec;
  socket.set_option(tcp::no_delay(true), opt_ec);
  std::make_shared<Session>(std::move(socket), context_)->start();
  do_accept();
}

}  // namespace tessaly::server
