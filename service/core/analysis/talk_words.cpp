// Spoken fillers, opening connectors and short replies that carry no task of their own.
#include "analysis/words.hpp"

namespace tessaly::analysis::words {

// Some entries begin with another, as "就是说" does with "就是", so a caller that strips only the
// shorter match leaves "说" behind.
const Lexicon& fillers() {
  // clang-format off
  static const Lexicon lex{
      {U"嗯嗯", 1}, {U"嗯", 1}, {U"啊", 1}, {U"呃", 1}, {U"额", 1}, {U"那个", 1}, {U"就是说", 1}, {U"就是", 1}, {U"然后", 1},
      {U"这个", 1}, {U"的话", 1}, {U"um", 1}, {U"uh", 1}, {U"umm", 1}, {U"er", 1}, {U"erm", 1}, {U"you know", 1},
      {U"basically", 1},
  };
  // clang-format on
  return lex;
}

// Single characters such as "先" and "就" also occur inside ordinary words ("先生", "成就"), so a hit
// means a connector only where a clause opens.
const Lexicon& connectors() {
  // clang-format off
  static const Lexicon lex{
      {U"另外", 1}, {U"还有", 1}, {U"同时", 1}, {U"并且", 1}, {U"以及", 1}, {U"而且", 1}, {U"接下来", 1}, {U"之后", 1}, {U"后续", 1},
      {U"好的", 1}, {U"不过", 1}, {U"但是", 1}, {U"所以", 1}, {U"因此", 1}, {U"那么", 1}, {U"那", 1}, {U"就", 1}, {U"再", 1},
      {U"也", 1}, {U"先", 1}, {U"把", 1}, {U"去", 1}, {U"and", 1}, {U"also", 1}, {U"then", 1}, {U"so", 1}, {U"ok", 1},
      {U"okay", 1}, {U"well", 1}, {U"right", 1}, {U"yes", 1},
  };
  // clang-format on
  return lex;
}

// The lists overlap: "好的" and "yes" are connectors too, and "嗯" is also a filler, so the order in
// which a caller consults them can change the outcome. English entries are lower case and need
// lower-cased text.
const Lexicon& replies() {
  static const Lexicon lex{{U"好", 1},        {U"行", 1},     {U"对", 1},        {U"是的", 1},     {U"没问题", 1},
                           {U"收到", 1},      {U"可以", 1},   {U"嗯", 1},        {U"sure", 1},     {U"yes", 1},
                           {U"great", 1},     {U"nice", 1},   {U"good", 1},      {U"alright", 1},  {U"all right", 1},
                           {U"cool", 1},      {U"thanks", 1}, {U"好的", 1},      {U"那好", 1},     {U"perfect", 1},
                           {U"brilliant", 1}, {U"lovely", 1}, {U"excellent", 1}, {U"thank you", 1}};
  return lex;
}

}  // namespace tessaly::analysis::words
