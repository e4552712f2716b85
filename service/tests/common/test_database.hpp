#pragma once
// A fresh, empty database of either dialect for one test. SQLite: a file in a temp folder. PostgreSQL: a
// database created on the server named by TESSALY_TEST_POSTGRES_URL and dropped afterwards; without that
// variable the PostgreSQL cases are skipped, with it a server that cannot be used fails them.
#include <libpq-fe.h>

#include <cstdlib>
#include <random>
#include <string>

#include "temp_dir.hpp"

namespace tessaly::testing {

inline const char* postgres_admin_url() {
  const char* url = std::getenv("TESSALY_TEST_POSTGRES_URL");
  return url && *url ? url : nullptr;
}

class TestDatabase {
 public:
  explicit TestDatabase(const std::string& dialect) {
    if (dialect == "sqlite") {
      url_ = "sqlite:" + dir_.file("db/test.sqlite3");
      return;
    }
    const char* admin = postgres_admin_url();
    if (!admin) return;
    name_ = "tessaly_t" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}());
    if (!admin_exec(admin, "CREATE DATABASE " + name_)) {
      name_.clear();
      failure_ = "cannot create a test database on TESSALY_TEST_POSTGRES_URL";
      return;
    }
    // The admin URL names some database; the test gets its own on the same server.
    std::string base = admin;
    const auto query = base.find('?');
    std::string params = query == std::string::npos ? "" : base.substr(query);
    base = base.substr(0, query);
    const auto slash = base.find('/', base.find("://") + 3);
    url_ = (slash == std::string::npos ? base : base.substr(0, slash)) + "/" + name_ + params;
  }
  ~TestDatabase() {
    if (!name_.empty()) admin_exec(postgres_admin_url(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool available() const { return !url_.empty(); }
  // Why a database that was asked for is missing; empty when it is there or was not asked for.
  const std::string& failure() const { return failure_; }
  const std::string& url() const { return url_; }

 private:
  static bool admin_exec(const char* admin_url, const std::string& sql) {
    PGconn* conn = PQconnectdb(admin_url);
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
      PGresult* r = PQexec(conn, sql.c_str());
      ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
    }
    PQfinish(conn);
    return ok;
  }

  TempDir dir_;
  std::string name_;
  std::string url_;
  std::string failure_;
};

}  // namespace tessaly::testing
