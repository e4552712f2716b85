/*
 * Turns a raw query string into decoded pairs and reads typed values from them. A broken encoding
 * stops parse at once, while a bad number, date or choice is only recorded and the reader returns
 * a fallback or nothing. Callers therefore read all their parameters first and then call finish,
 * which reports the recorded errors together; read_paging follows that order.
 */
#include "domain/query_params.hpp"

#include <charconv>

#include "common/date.hpp"
#include "common/percent_decode.hpp"
#include "common/utf8.hpp"

namespace tessaly::domain {
namespace {

// UTF-8 is checked after decoding because escapes can form bad bytes: %E4 alone is a valid escape
// but an incomplete character.
std::optional<std::string> decode_component(std::string_view s) {
  auto out = percent_decode(s, true);
  if (!out || !utf8::is_valid(*out)) return std::nullopt;
  return out;
}

}  // namespace

Result<QueryParams> QueryParams::parse(std::string_view raw) {
  QueryParams params;
  while (!raw.empty()) {
    auto amp = raw.find('&');
    // Splitting comes before decoding, so an escaped %26 stays inside its value. In "a=1&&b" the
    // empty middle piece is skipped and b gets an empty value.
    std::string_view pair = raw.substr(0, amp);
    raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    auto key = decode_component(pair.substr(0, eq));
    auto value = decode_component(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    if (!key || !value) {
      return make_error(ErrorCode::validation_error, "查询参数格式错误",
                        {{key ? *key : std::string("query"), "参数不是合法的编码文本"}});
    }
    params.pairs_.emplace_back(std::move(*key), std::move(*value));
  }
  return params;
}

std::optional<std::string> QueryParams::last(std::string_view key) const {
  std::optional<std::string> found;
  for (const auto& [k, v] : pairs_) {
    if (k == key && !v.empty()) found = v;
  }
  return found;
}

std::vector<std::string> QueryParams::all(std::string_view key) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : pairs_) {
    if (k == key && !v.empty()) out.push_back(v);
  }
  return out;
}

std::int64_t QueryParams::integer(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) {
  auto text = last(key);
  if (!text) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" fails the end test. The sign
  // test also refuses "-0", which would otherwise pass as 0. Indexing [0] is valid because last
  // never returns an empty string.
  if (ec != std::errc{} || ptr != end || (*text)[0] == '-' || value < min || value > max) {
    add_error(std::string(key), "应为 " + std::to_string(min) + " 到 " + std::to_string(max) + " 之间的整数");
    // The fallback only lets reading go on; the recorded error makes finish fail.
    return fallback;
  }
  return value;
}

std::optional<std::string> QueryParams::date(std::string_view key) {
  auto text = last(key);
  if (!text) return std::nullopt;
  if (!parse_iso_date(*text)) {
    add_error(std::string(key), "日期格式应为 YYYY-MM-DD");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> QueryParams::one_of(std::string_view key, const std::vector<std::string_view>& allowed) {
  auto text = last(key);
  if (!text) return std::nullopt;
  for (auto a : allowed) {
    if (a == *text) return text;
  }
  add_error(std::string(key), "取值无效");
  return std::nullopt;
}

void QueryParams::add_error(std::string field, std::string message) {
  errors_.push_back({std::move(field), std::move(message)});
}

Status QueryParams::finish() const {
  if (errors_.empty()) return ok_status();
  return make_error(ErrorCode::validation_error, "查询参数有误", errors_);
}

Result<Paging> read_paging(std::string_view raw_query, std::int64_t default_limit, std::int64_t max_limit) {
  auto params = QueryParams::parse(raw_query);
  if (!params) return params.take_error();
  Paging paging;
  paging.offset = params->integer("offset", 0, 0, 1'000'000'000);
  // A limit above max_limit is an error, not cut down: with a maximum of 100, 101 is refused. 0 is
  // accepted.
  paging.limit = params->integer("limit", default_limit, 0, max_limit);
  if (auto st = params->finish(); !st) return st.take_error();
  return paging;
}

}  // namespace tessaly::domain
