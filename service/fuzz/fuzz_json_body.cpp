// Arbitrary bytes as a request body: parsing and every kind of field read must refuse cleanly, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/account_input.hpp"
#include "api/body_reader.hpp"

// The results are dropped on purpose: a read that fails is followed by more reads on the same
// reader, so its state after an error is exercised too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tessaly::api::BodyReader;
  // The length is passed along, so a zero byte inside the input does not cut the body short.
  auto body = BodyReader::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!body) return 0;
  (void)body->required_string("title", 1, 100);
  (void)body->optional_string("description", 2000);
  (void)body->optional_string("assignee_name", 50, false);
  (void)body->raw_text("text", false);
  (void)body->required_int("start_offset", 0, 1'000'000);
  (void)body->optional_int("limit", 0, 1000);
  (void)body->required_number("confidence", 0.0, 1.0);
  (void)body->required_bool("confirm");
  (void)body->optional_date("due_date");
  (void)body->one_of("priority", {"high", "medium", "low"}, "medium");
  (void)body->has("nickname");
  (void)body->is_null("nickname");
  (void)tessaly::api::read_email(*body);
  (void)tessaly::api::read_new_password(*body);
  // Kept, unlike the other results, because the form check below takes whatever string this read
  // produced.
  const std::string code = tessaly::api::read_code(*body);
  (void)tessaly::api::is_code_form(code);
  (void)body->finish();
  return 0;
}
