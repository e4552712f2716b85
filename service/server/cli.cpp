/*
 * Turns the environment and the arguments into checked CliOptions in two passes. The first gathers
 * raw strings into a map keyed by flag, with arguments overwriting what the environment set. The
 * second validates each value and stops at the first mistake, returning it as a bad_request error.
 * Environment access goes through the EnvLookup passed in, so parsing can run against a made-up
 * environment; process_environment supplies the real one.
 */
#include "cli.hpp"

#include <cstdlib>
#include <map>

namespace tessaly::server {
namespace fs = std::filesystem;
namespace {

// The flag text is also the key under which collect stores the value and parse_cli looks it up, so
// both places must spell it alike.
struct Option {
  const char* flag;
  const char* env;  // nullptr: no environment variable
  bool takes_value;
};

constexpr Option kOptions[] = {
    {"--listen", "TESSALY_LISTEN", true},
    {"--db", "TESSALY_DB", true},
    {"--static", "TESSALY_STATIC_DIR", true},
    {"--dev-codes", "TESSALY_DEV_CODES", false},
    {"--smtp-url", "TESSALY_SMTP_URL", true},
    {"--mail-from", "TESSALY_MAIL_FROM", true},
    {"--llm-base-url", "TESSALY_LLM_BASE_URL", true},
    {"--llm-model", "TESSALY_LLM_MODEL", true},
    {"--code-key", "TESSALY_CODE_KEY", true},
    {"--help", nullptr, false},
};

const Option* find_option(std::string_view flag) {
  for (const auto& o : kOptions) {
    if (flag == o.flag) return &o;
  }
  return nullptr;
}

Error usage_error(std::string message) { return make_error(ErrorCode::bad_request, std::move(message)); }

// substr clamps to the length of s, so a string shorter than the prefix compares unequal instead
// of throwing.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Matching is case-sensitive: "on" is true, while "ON" is an error. A variable set to nothing
// means off.
Result<bool> parse_switch(const std::string& name, const std::string& value) {
  if (value == "1" || value == "true" || value == "yes" || value == "on") return true;
  if (value.empty() || value == "0" || value == "false" || value == "no" || value == "off") return false;
  return usage_error(name + " expects 1 or 0, got '" + value + "'");
}

// The raw value of every option: environment first, then the command line on top.
Result<std::map<std::string, std::string>> collect(const std::vector<std::string>& args, const EnvLookup& env) {
  std::map<std::string, std::string> values;
  for (const auto& o : kOptions) {
    if (o.env == nullptr) continue;
    if (auto v = env(o.env)) {
      if (o.takes_value && v->empty()) continue;  // an empty variable counts as unset
      if (!o.takes_value) {
        auto on = parse_switch(o.env, *v);
        if (!on) return on.take_error();
        // Off leaves no entry at all, because parse_cli tests a switch by presence and would take
        // a stored "0" as on.
        if (!*on) continue;
      }
      values[o.flag] = *v;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Splits at the first '=' only, so "--db=sqlite:a=b" keeps "sqlite:a=b" as its value. Without
    // '=', find gives npos and the flag is the whole argument.
    std::string_view flag = arg.substr(0, arg.find('='));
    const Option* o = find_option(flag);
    if (o == nullptr)
      return usage_error(starts_with(arg, "-") ? "unknown option '" + std::string(arg) + "'"
                                               : "unexpected argument '" + std::string(arg) + "'");
    if (!o->takes_value) {
      // The sizes differ only when there was an '=', so "--dev-codes=0" is refused rather than
      // read as off.
      if (flag.size() != arg.size()) return usage_error(std::string(flag) + " takes no value");
      values.insert_or_assign(o->flag, std::string(1, '1'));  // GCC 12 -O3 misreads a literal assignment (-Wrestrict)
    } else if (flag.size() != arg.size()) {
      values[o->flag] = std::string(arg.substr(flag.size() + 1));
    } else if (i + 1 < args.size()) {
      // The next argument is consumed as it stands, even when it begins with a dash; the increment
      // keeps the loop from reading it again as a flag.
      values[o->flag] = args[++i];
    } else {
      return usage_error(std::string(flag) + " needs a value");
    }
  }
  return values;
}

}  // namespace

Result<CliOptions> parse_cli(const std::vector<std::string>& args, const EnvLookup& env) {
  auto collected = collect(args, env);
  if (!collected) return collected.take_error();
  auto& v = *collected;
  CliOptions out;
  // Comes before the value checks, so help is shown even beside a malformed --listen or --db.
  // Errors found by collect still win.
  if (v.count("--help")) {
    out.show_help = true;
    return out;
  }

  auto listen = parse_listen_address(v.count("--listen") ? v["--listen"] : "127.0.0.1:8787");
  if (!listen) return listen.take_error();
  out.listen = *listen;

  if (v.count("--db")) {
    const std::string& db = v["--db"];
    // The prefix is 7 characters long, so a bare "sqlite:" without a path is refused.
    bool sqlite = starts_with(db, "sqlite:") && db.size() > 7;
    if (!sqlite && !starts_with(db, "postgresql://") && !starts_with(db, "postgres://"))
      return usage_error("--db expects sqlite:PATH or a postgresql:// URL, got '" + db + "'");
    out.config.db_url = db;
  }

  if (v.count("--static")) {
    fs::path dir = v["--static"];
    std::error_code ec;
    // With an error code, a path that cannot be examined yields false and the usage error instead
    // of an exception.
    if (dir.empty() || !fs::is_directory(dir, ec))
      return usage_error("--static: '" + dir.string() + "' is not a folder");
    out.static_dir = dir;
  } else {
    std::error_code ec;
    // Relative to the working directory. Unlike an explicit --static, a missing default folder is
    // no error and leaves static_dir empty.
    if (fs::is_directory("frontend/dist", ec)) out.static_dir = fs::path("frontend/dist");
  }

  out.config.dev_codes = v.count("--dev-codes") > 0;
  if (v.count("--code-key")) {
    // The key itself is never repeated in a message.
    if (v["--code-key"].size() < kMinCodeKeyBytes)
      return usage_error("--code-key must be at least " + std::to_string(kMinCodeKeyBytes) + " bytes long");
    out.config.code_key = v["--code-key"];
  }

  bool smtp = v.count("--smtp-url") > 0, from = v.count("--mail-from") > 0;
  // True when exactly one of the two is given; after this, testing smtp alone covers both.
  if (smtp != from) return usage_error("--smtp-url and --mail-from go together");
  if (smtp) {
    const std::string& url = v["--smtp-url"];
    if (!starts_with(url, "smtp://") && !starts_with(url, "smtps://"))
      return usage_error("--smtp-url expects an smtp:// or smtps:// URL");
    if (v["--mail-from"].find('@') == std::string::npos) return usage_error("--mail-from expects an e-mail address");
    // User and password have no flags of their own and are read straight from the environment;
    // unset ones become empty strings.
    out.config.smtp = SmtpConfig{url, v["--mail-from"], env("TESSALY_SMTP_USER").value_or(""),
                                 env("TESSALY_SMTP_PASSWORD").value_or("")};
  }

  bool llm_url = v.count("--llm-base-url") > 0, llm_model = v.count("--llm-model") > 0;
  if (llm_url != llm_model) return usage_error("--llm-base-url and --llm-model go together");
  if (llm_url) {
    const std::string& url = v["--llm-base-url"];
    if (!starts_with(url, "http://") && !starts_with(url, "https://"))
      return usage_error("--llm-base-url expects an http:// or https:// URL");
    if (v["--llm-model"].empty()) return usage_error("--llm-model must not be empty");
    out.config.llm = LlmConfig{url, v["--llm-model"], env("TESSALY_LLM_API_KEY").value_or("")};
  }
  return out;
}

EnvLookup process_environment() {
  // Returns a copy, since the buffer behind getenv may change later, and keeps an unset variable
  // apart from an empty one.
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

}  // namespace tessaly::server
