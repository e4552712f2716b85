#include "common/date.hpp"

#include <cstdio>

namespace tessaly {

std::optional<Date> parse_iso_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lens[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < lens[p]; ++i) {
      char c = s[static_cast<std::size_t>(starts[p] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  Date d{std::chrono::year{parts[0]}, std::chrono::month{static_cast<unsigned>(parts[1])},
         std::chrono::day{static_cast<unsigned>(parts[2])}};
  if (!d.ok() || parts[0] < 1) return std::nullopt;
  return d;
}

namespace {

// Every task of a list answer carries a time, so these are formatted without printf's parsing of a format.
char* put_digits(char* p, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return p + width;
}

// "YYYY-MM-DD" into p (10 bytes) when every part fits its width.
bool put_date(char* p, Date d) {
  const int year = static_cast<int>(d.year());
  const unsigned month = static_cast<unsigned>(d.month()), day = static_cast<unsigned>(d.day());
  if (year < 0 || year > 9999 || month > 99 || day > 99) return false;
  p = put_digits(p, static_cast<unsigned>(year), 4);
  *p++ = '-';
  p = put_digits(p, month, 2);
  *p++ = '-';
  put_digits(p, day, 2);
  return true;
}

}  // namespace

std::string format_iso_date(Date d) {
  if (char fast[10]; put_date(fast, d)) return std::string(fast, sizeof fast);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return buf;
}

Date utc_today() { return Date{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}; }

std::int64_t unix_millis(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::string format_iso_instant(std::chrono::system_clock::time_point t) { return format_iso_millis(unix_millis(t)); }

std::string format_iso_millis(std::int64_t unix_ms) {
  const std::chrono::sys_time<std::chrono::milliseconds> ms{std::chrono::milliseconds{unix_ms}};
  auto day = std::chrono::floor<std::chrono::days>(ms);
  Date d{day};
  std::chrono::hh_mm_ss<std::chrono::milliseconds> hms{ms - day};
  if (char fast[24]; put_date(fast, d)) {
    char* p = fast + 10;
    *p++ = 'T';
    p = put_digits(p, static_cast<unsigned>(hms.hours().count()), 2);
    *p++ = ':';
    p = put_digits(p, static_cast<unsigned>(hms.minutes().count()), 2);
    *p++ = ':';
    p = put_digits(p, static_cast<unsigned>(hms.seconds().count()), 2);
    *p++ = '.';
    p = put_digits(p, static_cast<unsigned>(hms.subseconds().count()), 3);
    *p++ = 'Z';
    return std::string(fast, p);
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d.%03dZ", format_iso_date(d).c_str(),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()), static_cast<int>(hms.subseconds().count()));
  return buf;
}

}  // namespace tessaly
