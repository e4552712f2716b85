/*
 * Finds the key that the e-mail codes are hashed with. resolve_code_key prefers the configured
 * key; for a SQLite file it falls back to a key file in the database's folder, which key_file_key
 * creates or, if it exists, hands to read_key_file. Keeping the file matters: with another key,
 * the digests of codes already stored no longer match.
 */
#include "auth/code_key.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace tessaly::auth {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSqlite = "sqlite:";
constexpr const char* kKeyFile = "code-hmac.key";
constexpr std::size_t kKeyBytes = 32;

std::string random_key_hex() {
  std::array<unsigned char, kKeyBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // One character more than the 64 hex digits, because sodium_bin2hex also writes a terminating
  // zero; pop_back drops it.
  std::string hex(kKeyBytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  sodium_memzero(bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

Error key_file_error(const fs::path& path, const std::string& what) {
  return make_error(ErrorCode::internal, "验证码密钥文件 " + path.string() + " " + what);
}

Result<std::string> read_key_file(const fs::path& path) {
  // O_NOFOLLOW makes the open fail when the path's last component is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return key_file_error(path, "无法读取");
  std::string key(256, '\0');
  const ssize_t n = ::read(fd, key.data(), key.size());
  ::close(fd);
  if (n < 0) return key_file_error(path, "无法读取");
  key.resize(static_cast<std::size_t>(n));
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  if (key.size() < kMinCodeKeyBytes) return key_file_error(path, "内容过短（至少 32 字节）");
  return key;
}

// Created exclusively, so that two services starting on one folder end up with the same key.
Result<std::string> key_file_key(const fs::path& path) {
  const std::string fresh = random_key_hex() + "\n";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // The file is already there, from an earlier start or another service, so its key wins and the
    // fresh one is dropped.
    if (errno == EEXIST) return read_key_file(path);
    return key_file_error(path, "无法创建");
  }
  const bool written =
      ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // A partly written file must not stay, or the next start would find it and try to use it as the
  // key.
  if (!written) {
    ::unlink(path.c_str());
    return key_file_error(path, "无法写入");
  }
  // Read back rather than returned from memory, so the first start gets the key by the same path
  // as later ones, without the line break.
  return read_key_file(path);
}

}  // namespace

Result<std::string> resolve_code_key(const Config& config) {
  if (!config.code_key.empty()) {
    if (config.code_key.size() < kMinCodeKeyBytes)
      return make_error(ErrorCode::bad_request, "验证码密钥至少需要 32 字节");
    return config.code_key;
  }
  if (!config.db_url.starts_with(kSqlite)) {
    return make_error(ErrorCode::bad_request,
                      "使用 PostgreSQL 时必须用 --code-key 或 TESSALY_CODE_KEY 给出验证码密钥（各实例相同）");
  }
  const fs::path db_path = config.db_url.substr(kSqlite.size());
  if (db_path == ":memory:") return random_key_hex();
  std::error_code ec;
  // A bare name such as "sqlite:app.db" has no parent path, so the key file goes into the working
  // directory.
  fs::path folder = db_path.parent_path();
  if (folder.empty()) folder = ".";
  // The error code is not looked at: if the folder is missing afterwards, creating the key file
  // fails and reports it.
  fs::create_directories(folder, ec);
  return key_file_key(folder / kKeyFile);
}

}  // namespace tessaly::auth
