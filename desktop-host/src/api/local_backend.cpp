#include <cstdio>
#include <memory>
#include <mutex>

#include "api/api_backend.hpp"
#include "api/error_response.hpp"
#include "api/worker_pool.hpp"
#include "service.hpp"

namespace tessaly::host::api {

namespace {

// The same error table as the service's own answers.
http::Response unavailable() {
  return tessaly::api::error_response(make_error(ErrorCode::unavailable, "本地数据无法打开"));
}

class LocalBackend final : public ApiBackend {
 public:
  explicit LocalBackend(std::string db_path) : db_path_(std::move(db_path)) {}

  // The service (and on a fresh folder its migrations) opens on a worker once the window shows, not when
  // the page first asks for it.
  void warm() override {
    pool_.post([this] { (void)service_or_null(); });
  }

  void handle(http::Request request, Reply reply) override {
    pool_.post([this, request = std::move(request), reply = std::move(reply)] {
      Service* service = service_or_null();
      reply(service != nullptr ? service->handle(request) : unavailable());
    });
  }

 private:
  // Opened on the first request, off the window's thread: migrations may take a moment.
  Service* service_or_null() {
    std::call_once(opened_, [this] {
      Config config;
      config.db_url = "sqlite:" + db_path_;
      config.dev_codes = true;
      auto service = Service::open(config);
      if (service) {
        service_ = std::move(service.value());
      } else {
        std::fprintf(stderr, "tessaly: the local data at %s cannot be opened: %s\n", db_path_.c_str(),
                     service.error().message.c_str());
      }
    });
    return service_.get();
  }

  std::string db_path_;
  std::once_flag opened_;
  std::unique_ptr<Service> service_;
  WorkerPool pool_{4};  // last member: its threads stop before the service goes away
};

}  // namespace

std::unique_ptr<ApiBackend> make_local_backend(const std::string& db_path) {
  return std::make_unique<LocalBackend>(db_path);
}

}  // namespace tessaly::host::api
