#pragma once
// The PostgreSQL dialect of Database: a pool of libpq connections, SERIALIZABLE transactions retried on
// serialization failures, migrations serialised across instances by an advisory lock.
#include <memory>
#include <string>

#include "store/database.hpp"

namespace tessaly::store {

Result<std::unique_ptr<Database>> open_postgres_database(const std::string& url);

}  // namespace tessaly::store
