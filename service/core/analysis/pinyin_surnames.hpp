#pragma once
// Chinese surnames as English text writes them ("Wang" for 王 or 汪): mixed meetings call Chinese colleagues by
// the surname's spelling as often as by the characters.
#include <string_view>

namespace tessaly::analysis {

// The Han surnames a spelled surname may stand for ("wang" → "王汪"), empty when it is none. word: lower case.
std::u32string_view han_surnames_spelled(std::u32string_view word);

}  // namespace tessaly::analysis
