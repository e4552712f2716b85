#pragma once
// The tables behind the name heuristics (see names.hpp).
#include <string_view>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis::name_words {

extern const std::u32string_view kSurnames;              // about 150 common single-character surnames
extern const std::u32string_view kCompoundSurnames[10];  // 欧阳, 司马...
extern const std::u32string_view kNotInGivenName;        // characters of words, not of given names
const Lexicon& title_words();    // what follows a surname or a full name as a title: 总, 经理, 老师...
const Lexicon& unit_suffixes();  // what ends a department's name: 部, 科, 组, 中心...
const Lexicon& common_words();   // words that start with a surname character: 马上, 周五, 方案...
const Lexicon& after_name();     // what may follow a subject: a verb, a time word, 你...

}  // namespace tessaly::analysis::name_words
