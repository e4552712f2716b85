#pragma once
// Remembers list answers by account, call and query, each with the account's change counter it was read at.
// An entry serves only a request that reads the same counter in its own transaction, so it is never stale,
// also when other instances write to the same database. Bounded in bytes; full, it starts over.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaly::api {

class AnswerCache {
 public:
  explicit AnswerCache(std::size_t max_bytes = kDefaultMaxBytes) : max_bytes_(max_bytes) {}

  // The body remembered for key at exactly this version.
  std::shared_ptr<const std::string> find(const std::string& key, std::int64_t version) const;
  void store(std::string key, std::int64_t version, std::shared_ptr<const std::string> body);

  static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

 private:
  struct Entry {
    std::int64_t version = 0;
    std::shared_ptr<const std::string> body;
  };

  std::size_t max_bytes_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;
};

// "<account>|<call>|<query>": the key of one list answer.
std::string answer_key(std::int64_t user_id, std::string_view call, std::string_view query);

}  // namespace tessaly::api
