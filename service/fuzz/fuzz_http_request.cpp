// Raw bytes -> the server's request parser and limits -> the service, opened once on a temporary SQLite
// file. No input may crash, hang or answer 500.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "dispatcher.hpp"
#include "message_convert.hpp"
#include "service.hpp"

namespace {

// Kept for the whole run, so rows stored by one input are still there for the next.
struct Target {
  std::filesystem::path dir;
  tessaly::Config config;
  std::unique_ptr<tessaly::Service> service;
  std::unique_ptr<tessaly::server::Dispatcher> dispatcher;

  Target() {
    // mkdtemp overwrites the X characters in place, so it needs this writable string, and the
    // member is set only afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "tessaly-fuzz-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    this->dir = dir;
    config.db_url = "sqlite:" + dir + "/fuzz.sqlite3";
    config.dev_codes = true;
    auto opened = tessaly::Service::open(config);
    if (!opened) std::abort();
    service = std::move(*opened);
    dispatcher = std::make_unique<tessaly::server::Dispatcher>(*service, std::nullopt);
  }
  ~Target() {
    // The dispatcher holds a reference to the service, so it goes first; the service goes before
    // its database folder is deleted.
    dispatcher.reset();
    service.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Target& target() {
  // Built on the first input and destroyed at normal process exit, which removes the folder.
  static Target t;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Target& t = target();
  auto request =
      tessaly::server::parse_request(std::string_view(reinterpret_cast<const char*>(data), size), t.config.limits);
  if (!request) return 0;
  auto response = t.dispatcher->dispatch(*request);
  // A 503 is tolerated, while a 500 or 502 aborts, which the fuzzer reports as a crash.
  if (response.status >= 500 && response.status != 503) std::abort();
  if (response.status < 100 || response.status > 599) std::abort();
  // The response is moved away here, so the status checks have to come first.
  auto converted = tessaly::server::to_beast(std::move(response), 11, true, request->method == "HEAD");
  (void)converted;
  return 0;
}
