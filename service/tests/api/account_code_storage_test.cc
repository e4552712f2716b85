// E-mail codes are kept under a keyed hash whose key lives outside the database: a copy of the database alone
// gives no live code away, not even by trying all million codes.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "account_helpers.hpp"
#include "auth/crypto.hpp"
#include "auth/email_codes.hpp"
#include "store/database.hpp"

namespace tessaly::testing {
namespace {

std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string stored_code_hash(const std::string& db_url, const std::string& email) {
  auto db = store::open_database(db_url);
  if (!db) return "<" + db.error().message + ">";
  std::string out;
  auto st = (*db)->read([&](store::Connection& conn) -> Status {
    auto rows = conn.query("SELECT code_hash FROM email_codes WHERE email = $1", {email});
    if (!rows) return rows.take_error();
    if (!rows->empty()) out = rows->front().text_at(0);
    return ok_status();
  });
  return st ? out : "<" + st.error().message + ">";
}

TEST(AccountCodes, StoredUnderAKeyedHashWithTheKeyOutsideTheDatabase) {
  ServerProcess server;
  const std::string email = "kai@example.com";
  const std::string code = dev_code(server, email, "register");
  const std::string stored = stored_code_hash(server.db_url(), email);
  EXPECT_NE(stored, auth::sha256_hex(email + "\nregister\n" + code)) << "the unkeyed hash can be brute-forced";

  std::string key(kPostgresCodeKey);
  if (server.db_url().starts_with("sqlite:")) {
    const auto key_file = server.dir() / "code-hmac.key";
    struct stat info {};
    ASSERT_EQ(::stat(key_file.c_str(), &info), 0) << "no key file beside the database";
    EXPECT_EQ(info.st_mode & 0777, 0600);
    key = read_all(key_file);
    while (!key.empty() && key.back() == '\n') key.pop_back();
    EXPECT_EQ(read_all(server.db_path()).find(key), std::string::npos) << "the key is in the database file";
  }
  EXPECT_EQ(stored, auth::code_digest(key, email, auth::CodePurpose::registration, code));
  EXPECT_EQ(server.log().find(key), std::string::npos) << "the key is in the log";

  // The key outlives a restart, so a code sent before it still works.
  server.restart();
  EXPECT_EQ(server
                .post("/api/auth/register",
                      json::object{{"email", email}, {"code", code}, {"password", "secret123"}, {"nickname", nullptr}})
                .status,
            200);
}

}  // namespace
}  // namespace tessaly::testing
