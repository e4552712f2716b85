#pragma once
// The words the owner rules look for (see owners.hpp).
#include "analysis/lexicon.hpp"

namespace tessaly::analysis::owner_words {

const Lexicon& first_person();   // 我来, 我负责, I'll...; tag 1 a promise, 2 first person acting
const Lexicon& after_subject();  // what makes a name the subject: 负责, 来, " will", " to "; tag 1 a promise
const Lexicon& assigners();      // words before a name that hand it the task; tag 1: 由
const Lexicon& phrase_tail();    // 负责, 来, 会... that belong to the owner phrase

}  // namespace tessaly::analysis::owner_words
