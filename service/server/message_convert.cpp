/*
 * Converts requests from Beast's form to the core's and answers back again, applying the
 * configured limits on the way. A request passes apply_limits() before parsing, check_header()
 * once its header is complete and to_request() once its body is; parse_request() runs that
 * sequence over a byte buffer. to_beast() handles the answer and alone decides its framing
 * headers.
 */
#include "message_convert.hpp"

#include <iterator>

namespace tessaly::server {
namespace {

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

void apply_limits(bhttp::request_parser<bhttp::string_body>& parser, const Limits& limits) {
  parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
  parser.body_limit(limits.max_body_bytes);
}

Error error_for_parse_failure(const boost::system::error_code& ec, const Limits& limits) {
  if (ec == bhttp::error::header_limit) return make_error(ErrorCode::headers_too_large, "请求头过大");
  if (ec == bhttp::error::body_limit) {
    // Whole MiB, rounded down: a limit of 1.5 MiB is reported as 1.
    auto mib = limits.max_body_bytes / (1024 * 1024);
    return make_error(ErrorCode::too_large, "请求内容超过 " + std::to_string(mib) + " MiB 上限");
  }
  return make_error(ErrorCode::bad_request, "请求格式错误");
}

Status check_header(const BeastRequest& request, const Limits& limits) {
  auto count = static_cast<std::size_t>(std::distance(request.begin(), request.end()));
  if (count > limits.max_header_count) return make_error(ErrorCode::headers_too_large, "请求头过多");
  // Only chunked framing is understood; a body in any other transfer coding would be read as empty.
  if (request.count(bhttp::field::transfer_encoding) > 1 ||
      (request.count(bhttp::field::transfer_encoding) == 1 &&
       !http::iequals(trim_spaces(request[bhttp::field::transfer_encoding]), "chunked"))) {
    return make_error(ErrorCode::not_implemented,
                      "不支持该传输编码（Transfer-Encoding），请使用 chunked 或 Content-Length");
  }
  return ok_status();
}

Result<http::Request> to_request(BeastRequest&& request, std::string remote) {
  std::string_view target = request.target();
  if (target.empty() || target.front() != '/') return make_error(ErrorCode::bad_request, "请求格式错误");
  http::Request out;
  out.method = std::string(request.method_string());
  auto q = target.find('?');
  // Only the first '?' splits: "/a?b=c?d" gives path "/a" and query "b=c?d". Without one, q is
  // npos and substr takes the whole target.
  out.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) out.query = std::string(target.substr(q + 1));
  out.headers.reserve(static_cast<std::size_t>(std::distance(request.begin(), request.end())));
  // Repeated fields stay separate entries.
  for (const auto& field : request)
    out.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  out.body = std::move(request.body());
  out.remote = std::move(remote);
  return out;
}

BeastResponse to_beast(http::Response&& response, unsigned version, bool keep_alive, bool head) {
  BeastResponse out;
  out.version(version);
  out.result(static_cast<unsigned>(response.status));
  for (auto& [name, value] : response.headers) {
    // Framing is ours to decide.
    if (http::iequals(name, "Content-Length") || http::iequals(name, "Transfer-Encoding") ||
        http::iequals(name, "Connection"))
      continue;
    // insert, unlike set, keeps earlier fields of the same name, so several Set-Cookie headers
    // survive.
    out.insert(name, value);
  }
  // The body is only a view, so owner must hold the string until the write ends. Moving the
  // BeastResponse leaves the string where it is and the view valid.
  out.owner = response.shared_body ? std::move(response.shared_body)
                                   : std::make_shared<const std::string>(std::move(response.body));
  out.body() = {out.owner->data(), out.owner->size()};
  out.keep_alive(keep_alive);
  // Computes Content-Length from the body, so it must run before a HEAD answer's body is emptied.
  out.prepare_payload();
  // A HEAD answer carries the length of the body it leaves out.
  if (head) out.body() = {};
  return out;
}

Result<http::Request> parse_request(std::string_view bytes, const Limits& limits) {
  bhttp::request_parser<bhttp::string_body> parser;
  apply_limits(parser, limits);
  // Makes put() stop after the header, so that check_header() can refuse the request before any
  // body is parsed.
  parser.eager(false);
  boost::system::error_code ec;
  std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
  if (!ec && parser.is_header_done()) {
    if (auto ok = check_header(parser.get(), limits); !ok) return ok.take_error();
    parser.eager(true);
    bytes.remove_prefix(used);
    // One put() may take only part of the input. Bytes after a complete request are ignored.
    while (!ec && !parser.is_done() && !bytes.empty()) {
      used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
      bytes.remove_prefix(used);
      if (used == 0) break;
    }
  }
  // Empty input must leave here, since put_eof() requires that the parser has seen some bytes.
  if (!parser.got_some()) return make_error(ErrorCode::bad_request, "请求不完整");
  if (!ec && !parser.is_done()) parser.put_eof(ec);
  if (ec == bhttp::error::need_more || (!ec && !parser.is_done()))
    return make_error(ErrorCode::bad_request, "请求不完整");
  if (ec) return error_for_parse_failure(ec, limits);
  return to_request(parser.release(), "");
}

}  // namespace tessaly::server
