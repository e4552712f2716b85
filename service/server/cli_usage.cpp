/*
 * Holds the help text as one constant string.
 */
#include "cli.hpp"

namespace tessaly::server {

// The text is written by hand, not generated from the option table in cli.cpp, so a new flag,
// variable or default has to be entered in both places. The listen default, for instance, is
// spelled out here and again in parse_cli.
const char* usage_text() {
  // The adjacent literals join into a single one with static lifetime, so the pointer stays valid
  // and the caller frees nothing.
  return "usage: tessaly-service [options]\n"
         "\n"
         "  --listen HOST:PORT    address to serve on (TESSALY_LISTEN, default 127.0.0.1:8787; port 0 picks one)\n"
         "  --db URL              sqlite:PATH or postgresql://... (TESSALY_DB, default sqlite:./data/tessaly.sqlite3)\n"
         "  --static DIR          UI files served at / (TESSALY_STATIC_DIR, default frontend/dist when present)\n"
         "  --dev-codes           answer e-mail code requests with dev_code instead of mailing (TESSALY_DEV_CODES=1)\n"
         "  --smtp-url URL        smtp:// or smtps:// server for e-mail codes (TESSALY_SMTP_URL;\n"
         "                        credentials in the URL or TESSALY_SMTP_USER / TESSALY_SMTP_PASSWORD)\n"
         "  --mail-from ADDR      sender address of e-mail codes (TESSALY_MAIL_FROM)\n"
         "  --llm-base-url URL    optional OpenAI-compatible chat endpoint for text analysis (TESSALY_LLM_BASE_URL)\n"
         "  --llm-model NAME      its model (TESSALY_LLM_MODEL; key in TESSALY_LLM_API_KEY)\n"
         "  --code-key KEY        key (32 bytes or more) of the keyed hash that e-mail codes are stored under\n"
         "                        (TESSALY_CODE_KEY); required on PostgreSQL, the same for every instance;\n"
         "                        on SQLite it is generated into the data folder when not given\n"
         "  --help                show this text\n";
}

}  // namespace tessaly::server
