/*
 * Runs parse_options over a table of argument lists and environment values, checking whether each
 * one parses and, where it does, which service address comes out.
 */
#include <gtest/gtest.h>

#include "app/options.hpp"

namespace tessaly::host::app {
namespace {

TEST(Options, ServiceAddressFromFlagOrEnvironment) {
  const struct {
    std::vector<std::string> args;
    const char* env;
    bool ok;
    std::string service_url;
  } cases[] = {
      {{}, nullptr, true, ""},
      {{}, "http://127.0.0.1:8787", true, "http://127.0.0.1:8787"},
      {{"--service-url", "https://meet.example"}, "http://127.0.0.1:8787", true, "https://meet.example"},
      {{"--service-url=http://10.0.0.1:9"}, nullptr, true, "http://10.0.0.1:9"},
      {{"--unknown", "value", "file.txt"}, nullptr, true, ""},  // a second start may bring anything
      {{"--service-url"}, nullptr, false, ""},
      {{"--service-url", "ftp://host"}, nullptr, false, ""},
      {{"--service-url", "http://"}, nullptr, false, ""},
      {{}, "localhost:8787", false, ""},
  };
  for (const auto& c : cases) {
    const auto options = parse_options(c.args, c.env);
    // ASSERT_EQ ends the test at the first row whose ok() is wrong, so options is dereferenced
    // below only when it holds a value. The message names the row by its first argument, or by the
    // environment value when there are no arguments.
    ASSERT_EQ(options.ok(), c.ok) << (c.args.empty() ? std::string(c.env ? c.env : "") : c.args[0]);
    if (c.ok) {
      EXPECT_EQ(options->service_url, c.service_url);
    }
  }
}

}  // namespace
}  // namespace tessaly::host::app
