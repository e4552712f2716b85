#include "request_log.hpp"

#include <cstdio>
#include <mutex>

namespace tessaly::server {
namespace {

// Control characters, bytes beyond ASCII and anything odd from the wire are escaped, so that a path can neither
// forge log lines nor put raw bytes (broken UTF-8, terminal escapes) into the log.
void append_safe(std::string& out, std::string_view text, std::size_t max) {
  if (text.empty()) {
    out.push_back('-');
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size() && i < max; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  if (text.size() > max) out.append("...");
}

}  // namespace

std::string format_request_log(std::string_view method, std::string_view path, int status,
                               std::chrono::steady_clock::duration duration) {
  auto q = path.find('?');
  if (q != std::string_view::npos) path = path.substr(0, q);
  std::string line;
  line.reserve(64 + path.size());
  append_safe(line, method, 16);
  line.push_back(' ');
  append_safe(line, path, 256);
  line.push_back(' ');
  line.append(std::to_string(status));
  char ms[32];
  std::snprintf(ms, sizeof ms, " %.1fms", std::chrono::duration<double, std::milli>(duration).count());
  line.append(ms);
  return line;
}

void write_log_line(const std::string& line) {
  static std::mutex mutex;
  // stderr is unbuffered: one write per line, not one for the text and one for its end.
  thread_local std::string out;
  out.assign(line);
  out.push_back('\n');
  std::lock_guard lock(mutex);
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace tessaly::server
