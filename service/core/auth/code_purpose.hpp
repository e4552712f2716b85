#pragma once
// What an e-mail code is for. Its wire form is also part of the stored key and of the code's digest, so a
// code asked for one purpose never serves another.
#include <cstddef>
#include <string_view>

#include "common/vocabulary.hpp"

namespace tessaly::auth {

enum class CodePurpose { login, registration, reset };

constexpr std::string_view to_string(CodePurpose v) {
  switch (v) {
    case CodePurpose::login:
      return "login";
    case CodePurpose::registration:
      return "register";
    case CodePurpose::reset:
      return "reset";
  }
  return {};
}

}  // namespace tessaly::auth

namespace tessaly {

template <>
inline constexpr std::size_t kNameCount<auth::CodePurpose> = 3;

static_assert(names_every_value<auth::CodePurpose>());

}  // namespace tessaly
