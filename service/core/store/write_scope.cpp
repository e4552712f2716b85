#include "store/write_scope.hpp"

namespace tessaly::store {
namespace {

thread_local std::optional<std::int64_t> current_scope;

}  // namespace

WriteScope::WriteScope(std::int64_t key) : previous_(current_scope) { current_scope = key; }

WriteScope::~WriteScope() { current_scope = previous_; }

std::optional<std::int64_t> WriteScope::current() { return current_scope; }

std::int64_t address_scope_key(std::string_view email) {
  // FNV-1a: stable across instances and builds, which a lock key shared through the database must be.
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : email) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return -static_cast<std::int64_t>(hash >> 2) - 1;
}

}  // namespace tessaly::store
