#pragma once
// Runs a function that answers a Result<T> inside one transaction: committed when it succeeds, rolled back
// (and its error returned) when it fails. in_read_transaction is for functions that only read.
#include <optional>
#include <utility>

#include "common/result.hpp"
#include "store/database.hpp"

namespace tessaly::store {

namespace detail {

template <class F>
auto run_transaction(Database& db, bool read_only, F&& fn) -> decltype(fn(std::declval<Connection&>())) {
  using R = decltype(fn(std::declval<Connection&>()));
  std::optional<R> out;
  auto body = [&](Connection& conn) -> Status {
    R r = fn(conn);
    if (!r) return Error(r.error());
    out.emplace(std::move(r));
    return ok_status();
  };
  auto st = read_only ? db.read(body) : db.transact(body);
  if (!st) return st.take_error();
  return std::move(*out);
}

}  // namespace detail

template <class F>
auto in_transaction(Database& db, F&& fn) -> decltype(fn(std::declval<Connection&>())) {
  return detail::run_transaction(db, false, std::forward<F>(fn));
}

template <class F>
auto in_read_transaction(Database& db, F&& fn) -> decltype(fn(std::declval<Connection&>())) {
  return detail::run_transaction(db, true, std::forward<F>(fn));
}

}  // namespace tessaly::store
