#pragma once
// libcurl's easy handles and header lists owned by scope, for the two places that speak through libcurl (the
// mailer and the desktop host's forwarding). Only files that link libcurl include this.
#include <curl/curl.h>

#include <memory>

namespace tessaly::curl {

struct EasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using List = std::unique_ptr<curl_slist, ListFree>;

inline Easy easy() { return Easy(curl_easy_init()); }

// Appends line; false (the list as it was) when libcurl cannot.
inline bool append(List& list, const char* line) {
  curl_slist* head = curl_slist_append(list.get(), line);
  if (head == nullptr) return false;
  (void)list.release();
  list.reset(head);
  return true;
}

}  // namespace tessaly::curl
