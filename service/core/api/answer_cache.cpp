/*
 * Keeps finished answer bodies in a mutex-guarded map. find serves a body only at the exact
 * version asked for, while store keeps bytes_ equal to the key and body sizes of the entries held.
 * Bodies are handed out as shared pointers, so one that a reader holds outlives its removal from
 * the map.
 */
#include "api/answer_cache.hpp"

namespace tessaly::api {

std::shared_ptr<const std::string> AnswerCache::find(const std::string& key, std::int64_t version) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.version != version) return nullptr;
  return it->second.body;
}

void AnswerCache::store(std::string key, std::int64_t version, std::shared_ptr<const std::string> body) {
  const std::size_t size = key.size() + body->size();
  if (size > max_bytes_) return;
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // A slower reader of an older state never replaces a newer answer.
    if (it->second.version > version) return;
    // Released before the room check: with a limit of 100, 90 held and 30 of it replaced, a new
    // entry of 35 fits at 95.
    bytes_ -= it->first.size() + it->second.body->size();
    entries_.erase(it);
  }
  if (bytes_ + size > max_bytes_) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += size;
  entries_.emplace(std::move(key), Entry{version, std::move(body)});
}

std::string answer_key(std::int64_t user_id, std::string_view call, std::string_view query) {
  std::string key = std::to_string(user_id);
  key += '|';
  key.append(call);
  key += '|';
  key.append(query);
  return key;
}

}  // namespace tessaly::api
