/*
 * Builds the HTTP server and runs it until a signal arrives. Server::open() prepares the static
 * files, the service and the listening socket, so failures there surface before run(). The I/O
 * threads drive sockets, sessions and signals through io_, while workers_ runs the requests; both
 * sides share stopping_, running_ and the registry through context_. The thread in run() only
 * waits, then takes everything down in a fixed order.
 */
#include "server.hpp"

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "listen_address.hpp"
#include "listener.hpp"
#include "request_log.hpp"
#include "service.hpp"

namespace tessaly::server {
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Counts the CPUs in the affinity mask, so a process pinned to 2 of 16 gets 2.
// hardware_concurrency() may return 0, hence the floor of 1.
int usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ThreadCounts thread_counts_for(int cpus) {
  // Workers block on hashing, analysis and the database, so they outnumber the CPUs; on a database server
  // most of a short read is the wait for its answer, so there are at least as many as pooled connections.
  return ThreadCounts{std::clamp(cpus, 1, 4), std::clamp(cpus * 4, 8, 32)};
}

namespace {

class BeastServer final : public Server {
 public:
  BeastServer(std::unique_ptr<Service> service, std::optional<StaticFiles> files, const Limits& limits,
              ThreadCounts threads)
      : limits_(limits),
        threads_(threads),
        service_(std::move(service)),
        dispatcher_(*service_, std::move(files)),
        workers_(static_cast<std::size_t>(threads.workers)),
        io_(threads.io),
        signals_(io_, SIGINT, SIGTERM),
        context_{dispatcher_, limits_, workers_, registry_, stopping_, running_} {}

  Status listen(const ListenAddress& at) {
    boost::system::error_code ec;
    tcp::resolver resolver(io_);
    auto results = resolver.resolve(at.host, std::to_string(at.port), tcp::resolver::numeric_service, ec);
    if (ec || results.empty())
      return make_error(ErrorCode::unavailable, "cannot resolve listen host '" + at.host + "'");
    // Only the first resolved address is used.
    auto listener = Listener::open(io_, results.begin()->endpoint(), context_);
    if (!listener) return listener.take_error();
    listener_ = std::move(*listener);
    // Asks the socket rather than using at.port: with port 0 the system picks the number, and the
    // URL must show it.
    auto end = listener_->local_endpoint();
    url_ = base_url(end.address().to_string(), end.port());
    return ok_status();
  }

  std::string url() const override { return url_; }

  int run() override {
    ::signal(SIGPIPE, SIG_IGN);
    signals_.async_wait([this](const boost::system::error_code& ec, int) {
      if (ec) return;
      std::lock_guard lock(mutex_);
      signalled_ = true;
      signal_cv_.notify_all();
    });
    // Keeps io_.run() from returning should the context run out of work.
    auto guard = asio::make_work_guard(io_);
    listener_->start();
    std::vector<std::thread> threads;
    for (int i = 0; i < threads_.io; ++i) threads.emplace_back([this] { io_.run(); });

    std::printf("tessaly-service listening on %s\n", url_.c_str());
    std::fflush(stdout);

    {
      std::unique_lock lock(mutex_);
      // The predicate covers spurious wake-ups and a signal that came before this wait.
      signal_cv_.wait(lock, [this] { return signalled_; });
    }
    write_log_line("tessaly-service: stopping");
    // Must precede close_idle(): a session whose wait is cancelled checks this flag to grant its
    // short last call, and would otherwise close at once.
    stopping_ = true;
    listener_->stop();
    registry_.close_idle();
    bool drained = registry_.wait_empty_until(std::chrono::steady_clock::now() + limits_.shutdown_drain);

    guard.reset();
    // Makes every run() return without executing the handlers still queued, so slow clients cannot
    // hold up the joins.
    io_.stop();
    for (auto& t : threads) t.join();
    // Sessions that are merely still reading or writing do not count here; shutdown goes on
    // without them.
    if (!drained && running_.load() > 0) {
      // A request still holds the service; closing the database under it would be worse than leaving.
      write_log_line("tessaly-service: " + std::to_string(running_.load()) +
                     " requests still running after the drain time; exiting without waiting");
      std::fflush(stderr);
      std::_Exit(1);
    }
    // Must come before service_ is reset, as queued tasks may still call the dispatcher.
    workers_.join();
    listener_.reset();
    service_.reset();  // no thread runs a handler any more; sessions left in io_ never touch the service
    write_log_line("tessaly-service: stopped");
    return 0;
  }

 private:
  // Members are constructed in this order: dispatcher_ needs service_, signals_ needs io_, and
  // context_ refers to members above it.
  Limits limits_;
  ThreadCounts threads_;
  std::unique_ptr<Service> service_;
  Dispatcher dispatcher_;
  asio::thread_pool workers_;
  SessionRegistry registry_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> running_{0};
  asio::io_context io_;
  asio::signal_set signals_;
  SessionContext context_;
  std::shared_ptr<Listener> listener_;
  std::string url_;
  std::mutex mutex_;
  std::condition_variable signal_cv_;
  // Guarded by mutex_; set on an I/O thread and read in run().
  bool signalled_ = false;
};

}  // namespace

Result<std::unique_ptr<Server>> Server::open(const CliOptions& options) {
  std::optional<StaticFiles> files;
  if (options.static_dir) {
    auto opened = StaticFiles::open(*options.static_dir);
    if (!opened) return opened.take_error();
    files = std::move(*opened);
  }
  auto service = Service::open(options.config);
  if (!service) return service.take_error();
  auto server = std::make_unique<BeastServer>(std::move(*service), std::move(files), options.config.limits,
                                              thread_counts_for(usable_cpus()));
  // From here clients can connect, but they wait in the backlog until run() starts accepting.
  if (auto ok = server->listen(options.listen); !ok) return ok.take_error();
  return std::unique_ptr<Server>(std::move(server));
}

}  // namespace tessaly::server
