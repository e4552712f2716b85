#pragma once
// The tables behind the name heuristics (see names.hpp).
#include <string_view>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis::name_words {

extern const std::u32string_view kSurnames;              // about 150 common single-character surnames
extern const std::u32string_view kCompoundSurnames[10];  // 欧阳, 司马...
extern const std::u32string_view kTitles[10];            // 王总, 李经理, 刘老师...
extern const std::u32string_view kNotInGivenName;        // characters of words, not of given names
const Lexicon& common_words();  // words that start with a surname character: 马上, 周五, 方案...
const Lexicon& after_name();    // what may follow a subject: a verb, a time word, 你...

}  // namespace tessaly::analysis::name_words
