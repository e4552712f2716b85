#pragma once
// Chinese surnames as English text writes them ("Wang" for 王 or 汪): mixed meetings call Chinese colleagues by
// the surname's spelling as often as by the characters.
#include <string_view>

namespace tessaly::analysis {

// How English text spells a one-character Han surname ("王" → "Wang"), empty when it is not a common one.
std::u32string_view spelled_surname(char32_t han);

}  // namespace tessaly::analysis
