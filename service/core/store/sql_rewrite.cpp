/*
 * Scans SQL text for $N parameters while stepping over quoted runs and comments, where a $N is
 * plain text. The rewrite copies everything else unchanged; the count runs on the rewritten text,
 * so both agree on what a parameter is.
 */
#include "store/sql_rewrite.hpp"

#include <algorithm>
#include <cctype>

namespace tessaly::store {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Copies a quoted run starting at sql[i] (quote char q, doubled quote as escape); returns the index after it.
std::size_t copy_quoted(std::string_view sql, std::size_t i, char q, std::string& out) {
  // The opening quote is copied before the loop, which would otherwise take it for the closing
  // one. A run that is never closed is copied to the end of the text.
  out += sql[i++];
  while (i < sql.size()) {
    out += sql[i];
    if (sql[i] == q) {
      if (i + 1 < sql.size() && sql[i + 1] == q) {
        out += sql[i + 1];
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

}  // namespace

// "SELECT $2, '$1'" becomes "SELECT ?2, '$1'". A $ with no digit after it is copied as it stands.
std::string rewrite_dollar_params(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      i = copy_quoted(sql, i, c, out);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const auto end = sql.find('\n', i);
      const auto stop = end == std::string_view::npos ? sql.size() : end;
      out.append(sql.substr(i, stop - i));
      i = stop;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const auto end = sql.find("*/", i + 2);
      const auto stop = end == std::string_view::npos ? sql.size() : end + 2;
      out.append(sql.substr(i, stop - i));
      i = stop;
    } else if (c == '$' && i + 1 < sql.size() && is_digit(sql[i + 1])) {
      out += '?';
      ++i;
      while (i < sql.size() && is_digit(sql[i])) out += sql[i++];
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Returns the highest number, not how many there are: "$1, $3, $1" gives 3.
int highest_dollar_param(std::string_view sql) {
  // The rewritten text has every parameter as ?N and nothing else starting with "?" outside quotes.
  const std::string text = rewrite_dollar_params(sql);
  int highest = 0;
  bool quoted = false;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote needs no case of its own: the first closes the run and the second opens it
      // again at once.
      quoted = c != quote;
    } else if (c == '\'' || c == '"') {
      quoted = true;
      quote = c;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      i = std::min(text.find('\n', i), text.size());
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const auto end = text.find("*/", i + 2);
      // Stops on the closing slash, which the loop's ++i then passes.
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '?' && i + 1 < text.size() && is_digit(text[i + 1])) {
      // The bound on n ends the reading before a long run of digits could overflow an int.
      int n = 0;
      while (i + 1 < text.size() && is_digit(text[i + 1]) && n < 100000) n = n * 10 + (text[++i] - '0');
      highest = std::max(highest, n);
    }
  }
  return highest;
}

}  // namespace tessaly::store
