/*
 * Picks the database driver from the URL's prefix and refuses a URL that matches none.
 */
#include <string_view>

#include "store/database.hpp"
#include "store/postgres_database.hpp"
#include "store/sqlite_database.hpp"

namespace tessaly::store {

Result<std::unique_ptr<Database>> open_database(const std::string& url) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with(kSqlite)) {
    // sqlite:data.db leaves data.db, and sqlite::memory: leaves :memory:.
    const std::string path = url.substr(kSqlite.size());
    if (path.empty()) return make_error(ErrorCode::bad_request, "数据库地址缺少文件路径: sqlite:PATH");
    return open_sqlite_database(path);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    // The whole URL goes on, prefix included, unlike the SQLite path.
    return open_postgres_database(url);
  }
  return make_error(ErrorCode::bad_request, "无法识别的数据库地址（应为 sqlite:PATH 或 postgresql://...）");
}

}  // namespace tessaly::store
