#pragma once
// Runs a function that answers a Result<T> inside one transaction: committed when it succeeds, rolled back
// (and its error returned) when it fails.
#include <optional>
#include <utility>

#include "common/result.hpp"
#include "store/database.hpp"

namespace tessaly::domain {

template <class F>
auto in_transaction(store::Database& db, F&& fn) -> decltype(fn(std::declval<store::Connection&>())) {
  using R = decltype(fn(std::declval<store::Connection&>()));
  std::optional<R> out;
  auto st = db.transact([&](store::Connection& conn) -> Status {
    R r = fn(conn);
    if (!r) return Error(r.error());
    out.emplace(std::move(r));
    return ok_status();
  });
  if (!st) return st.take_error();
  return std::move(*out);
}

}  // namespace tessaly::domain
