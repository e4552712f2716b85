// Command line and environment -> Config, including the usage mistakes that must stop the start.
#include <gtest/gtest.h>

#include <map>

#include "cli.hpp"

namespace tessaly::server {
namespace {

// One row of the table: the arguments and environment to parse, whether parsing must succeed, and
// what to look at in the result. The check runs just for rows that parse, so a row with ok = false
// has no use for one.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  bool ok;
  // The default does nothing, so the rows for mistakes can leave it out. An empty std::function
  // would throw std::bad_function_call if a row with ok = true came without a check.
  std::function<void(const CliOptions&)> check = [](const CliOptions&) {};
};

// Stands in for the process environment, so the result does not depend on the shell that runs the
// tests. The lambda holds its own copy of the map and stays valid after the argument is gone.
EnvLookup env_of(const std::map<std::string, std::string>& env) {
  return [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    // An unset name gives nullopt, while a name set to "" gives an empty string. The row "empty
    // env counts as unset" needs that difference to reach parse_cli, which has to treat both
    // alike.
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

TEST(CliParsing, TableOfCases) {
  const std::vector<CliCase> cases = {
      {"defaults",
       {},
       {},
       true,
       [](const CliOptions& o) {
         // Without a flag or variable the service listens on loopback, so it is not reachable from
         // other machines until someone asks for it.
         EXPECT_EQ(o.listen.host, "127.0.0.1");
         EXPECT_EQ(o.listen.port, 8787);
         // The row that sets TESSALY_DB to an empty string expects this same default, so a change
         // here has to be made there too.
         EXPECT_EQ(o.config.db_url, "sqlite:./data/tessaly.sqlite3");
         EXPECT_FALSE(o.config.dev_codes);
         // Both smtp and llm stay unset until configured, which is why the later rows test them
         // before reading their fields.
         EXPECT_FALSE(o.config.smtp);
         EXPECT_FALSE(o.config.llm);
         EXPECT_FALSE(o.show_help);
       }},
      {"listen port 0",
       {"--listen", "127.0.0.1:0"},
       {},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.listen.port, 0); }},
      {"listen with =",
       {"--listen=0.0.0.0:9000"},
       {},
       true,
       [](const CliOptions& o) {
         // The value may follow the flag after an equals sign or as the next argument; the rows
         // around this one use the second form.
         EXPECT_EQ(o.listen.host, "0.0.0.0");
         EXPECT_EQ(o.listen.port, 9000);
       }},
      {"listen ipv6",
       {"--listen", "[::1]:8080"},
       {},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.listen.host, "::1"); }},
      {"listen from env",
       {},
       {{"TESSALY_LISTEN", "127.0.0.1:7000"}},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.listen.port, 7000); }},
      {"flag wins over env",
       {"--listen", "127.0.0.1:7001"},
       {{"TESSALY_LISTEN", "127.0.0.1:7000"}},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.listen.port, 7001); }},
      {"db sqlite",
       {"--db", "sqlite:/tmp/x.sqlite3"},
       {},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.config.db_url, "sqlite:/tmp/x.sqlite3"); }},
      {"db postgresql from env",
       {},
       {{"TESSALY_DB", "postgresql://u@localhost/t"}},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.config.db_url, "postgresql://u@localhost/t"); }},
      {"dev codes flag", {"--dev-codes"}, {}, true, [](const CliOptions& o) { EXPECT_TRUE(o.config.dev_codes); }},
      {"dev codes env 1",
       {},
       {{"TESSALY_DEV_CODES", "1"}},
       true,
       [](const CliOptions& o) { EXPECT_TRUE(o.config.dev_codes); }},
      {"dev codes env 0",
       {},
       {{"TESSALY_DEV_CODES", "0"}},
       true,
       [](const CliOptions& o) { EXPECT_FALSE(o.config.dev_codes); }},
      {"smtp with sender and env credentials",
       {"--smtp-url", "smtps://mail.example.org:465", "--mail-from", "noreply@example.org"},
       {{"TESSALY_SMTP_USER", "bot"}, {"TESSALY_SMTP_PASSWORD", "pw"}},
       true,
       [](const CliOptions& o) {
         // ASSERT_TRUE returns from this lambda alone, which is enough to keep the lines below
         // from reading through an unset smtp. The URL and sender come from flags and the
         // credentials from the environment, so the row also shows that both sources end up in one
         // record.
         ASSERT_TRUE(o.config.smtp);
         EXPECT_EQ(o.config.smtp->url, "smtps://mail.example.org:465");
         EXPECT_EQ(o.config.smtp->mail_from, "noreply@example.org");
         EXPECT_EQ(o.config.smtp->user, "bot");
         EXPECT_EQ(o.config.smtp->password, "pw");
       }},
      {"llm with key from env",
       {"--llm-base-url", "http://127.0.0.1:9/v1", "--llm-model", "m1"},
       {{"TESSALY_LLM_API_KEY", "k"}},
       true,
       [](const CliOptions& o) {
         // As with smtp, the flags and the environment fill one record, and the assertion guards
         // the reads that follow.
         ASSERT_TRUE(o.config.llm);
         EXPECT_EQ(o.config.llm->base_url, "http://127.0.0.1:9/v1");
         EXPECT_EQ(o.config.llm->model, "m1");
         EXPECT_EQ(o.config.llm->api_key, "k");
       }},
      {"code key from env",
       {},
       {{"TESSALY_CODE_KEY", std::string(32, 'k')}},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.config.code_key, std::string(32, 'k')); }},
      {"static folder",
       {"--static", "/tmp"},
       {},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.static_dir, std::filesystem::path("/tmp")); }},
      {"empty env counts as unset",
       {},
       {{"TESSALY_STATIC_DIR", ""}, {"TESSALY_DB", ""}},
       true,
       [](const CliOptions& o) { EXPECT_EQ(o.config.db_url, "sqlite:./data/tessaly.sqlite3"); }},
      {"help", {"--help"}, {}, true, [](const CliOptions& o) { EXPECT_TRUE(o.show_help); }},
      // Mistakes:
      {"unknown flag", {"--port", "80"}, {}, false},
      {"positional argument", {"serve"}, {}, false},
      {"missing value", {"--db"}, {}, false},
      {"switch with value", {"--dev-codes=yes"}, {}, false},
      {"listen without port", {"--listen", "127.0.0.1"}, {}, false},
      {"listen port too big", {"--listen", "127.0.0.1:70000"}, {}, false},
      {"listen port not a number", {"--listen", "127.0.0.1:http"}, {}, false},
      {"listen bare ipv6", {"--listen", "::1:80"}, {}, false},
      {"db unknown scheme", {"--db", "mysql://x"}, {}, false},
      {"db sqlite without path", {"--db", "sqlite:"}, {}, false},
      {"static not a folder", {"--static", "/nonexistent/tessaly"}, {}, false},
      {"smtp without sender", {"--smtp-url", "smtp://localhost"}, {}, false},
      {"smtp wrong scheme", {"--smtp-url", "http://localhost", "--mail-from", "a@b.c"}, {}, false},
      {"llm without model", {"--llm-base-url", "http://localhost/v1"}, {}, false},
      {"dev codes env garbage", {}, {{"TESSALY_DEV_CODES", "maybe"}}, false},
      {"code key too short", {"--code-key", std::string(31, 'k')}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_cli(c.args, env_of(c.env));
    // Fatal, because the branches below read either the value or the error and must pick the one
    // that exists. A mismatch therefore ends the table at this row, and the trace names it. The
    // error text is read just when parsing failed.
    ASSERT_EQ(parsed.ok(), c.ok) << (parsed.ok() ? "" : parsed.error().message);
    // For a refused row the wording of the message is left open, but it must not be empty, so the
    // user is told something.
    if (parsed.ok())
      c.check(*parsed);
    else
      EXPECT_FALSE(parsed.error().message.empty());
  }
}

}  // namespace
}  // namespace tessaly::server
