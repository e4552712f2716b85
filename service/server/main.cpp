// tessaly-service: the meeting service as a standalone HTTP server.
#include <cstdio>

#include "cli.hpp"
#include "memory_release.hpp"
#include "server.hpp"

int main(int argc, char** argv) {
  using namespace tessaly::server;
  bound_allocator_arenas();  // before any thread starts
  std::vector<std::string> args(argv + 1, argv + argc);
  auto options = parse_cli(args, process_environment());
  if (!options) {
    std::fprintf(stderr, "tessaly-service: %s\nTry 'tessaly-service --help'.\n", options.error().message.c_str());
    return 2;
  }
  if (options->show_help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (options->config.llm) {
    // Accepted so that deployments can already name their endpoint; the model-based analyser is not built yet.
    std::fputs("tessaly-service: the model endpoint is not used by this version; text analysis uses the rule engine\n",
               stderr);
  }
  auto server = Server::open(*options);
  if (!server) {
    std::fprintf(stderr, "tessaly-service: %s\n", server.error().message.c_str());
    return 1;
  }
  return (*server)->run();
}
