#pragma once
// The query string of a list call, decoded: "+" is a space, %XX a byte; the result must be UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.hpp"
#include "domain/records.hpp"

namespace tessaly::domain {

class QueryParams {
 public:
  // validation_error naming the parameter when an escape is broken or a value is not UTF-8.
  static Result<QueryParams> parse(std::string_view raw);

  // The last non-empty value of key; empty values count as not sent.
  std::optional<std::string> last(std::string_view key) const;
  std::vector<std::string> all(std::string_view key) const;  // non-empty values in order

  // Reads a whole number in [min, max]; records a field error otherwise.
  std::int64_t integer(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max);
  std::optional<std::string> date(std::string_view key);
  std::optional<std::string> one_of(std::string_view key, const std::vector<std::string_view>& allowed);
  template <class E>
  std::optional<E> one_of(std::string_view key) {
    auto text = one_of(key, names_of<E>());
    if (!text) return std::nullopt;
    return from_string<E>(*text);
  }
  void add_error(std::string field, std::string message);
  Status finish() const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<FieldError> errors_;
};

// offset (default 0) and limit (default_limit, at most max_limit) of a paged list.
Result<Paging> read_paging(std::string_view raw_query, std::int64_t default_limit, std::int64_t max_limit);

}  // namespace tessaly::domain
