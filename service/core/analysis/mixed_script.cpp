/*
 * Decides how English words, nicknames and abbreviations sitting in a Chinese line should be read:
 * as a person, a post, part of a term, a verb, a priority or a deadline. The functions are
 * position matchers over a text and an index: the ones that measure return a length with 0 for no
 * match, others answer yes or no, and speaker_acts_after returns a position. They keep no state
 * between calls beyond constant word tables built on first use. Parameters named lower expect text
 * already lower-cased, since the tables hold lower-case entries. verb_before_once_from and
 * priority_value_after are the second halves of inline gates in the header, which turn most
 * positions away before the call.
 */
#include "analysis/mixed_script.hpp"

#include <algorithm>
#include <string>

#include "analysis/char_set.hpp"
#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/names.hpp"
#include "analysis/roster.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

// Given names that Chinese-speaking teams take as English nicknames, lower case. Names that are also common
// English words (will, mark, may, june, bill, chase, grant, hope...) stay out: said at the start of a
// sentence they would read as people.
const Lexicon& given_names() {
  // clang-format off
  static const Lexicon lex{
      {U"aaron", 1}, {U"abby", 1}, {U"ada", 1}, {U"adam", 1}, {U"alan", 1}, {U"albert", 1}, {U"alex", 1},
      {U"alice", 1}, {U"alicia", 1}, {U"allen", 1}, {U"alvin", 1}, {U"amanda", 1}, {U"amber", 1}, {U"amy", 1},
      {U"andrew", 1}, {U"andy", 1}, {U"angela", 1}, {U"angel", 1}, {U"angie", 1}, {U"anna", 1}, {U"annie", 1},
      {U"ansel", 1}, {U"anson", 1}, {U"anthony", 1}, {U"arthur", 1}, {U"ashley", 1}, {U"ben", 1}, {U"benjamin", 1},
      {U"benson", 1}, {U"betty", 1}, {U"bella", 1}, {U"bob", 1}, {U"bobby", 1}, {U"bonnie", 1}, {U"brian", 1},
      {U"bruce", 1}, {U"candy", 1}, {U"carl", 1}, {U"carmen", 1}, {U"carol", 1}, {U"caroline", 1}, {U"carrie", 1},
      {U"catherine", 1}, {U"cathy", 1}, {U"cecilia", 1}, {U"charles", 1}, {U"charlie", 1}, {U"chris", 1},
      {U"christina", 1}, {U"christine", 1}, {U"cindy", 1}, {U"claire", 1}, {U"coco", 1}, {U"connie", 1},
      {U"daisy", 1}, {U"daniel", 1}, {U"danny", 1}, {U"david", 1}, {U"dennis", 1}, {U"derek", 1}, {U"diana", 1},
      {U"doris", 1}, {U"echo", 1}, {U"eddie", 1}, {U"edward", 1}, {U"edwin", 1}, {U"eileen", 1}, {U"elaine", 1},
      {U"elena", 1}, {U"eliza", 1}, {U"ella", 1}, {U"ellen", 1}, {U"emily", 1}, {U"emma", 1}, {U"eric", 1},
      {U"ethan", 1}, {U"eva", 1}, {U"evan", 1}, {U"fiona", 1}, {U"frances", 1}, {U"gary", 1}, {U"george", 1},
      {U"gloria", 1}, {U"grace", 1}, {U"gordon", 1}, {U"hannah", 1}, {U"harry", 1}, {U"helen", 1}, {U"henry", 1},
      {U"howard", 1}, {U"ian", 1}, {U"irene", 1}, {U"iris", 1}, {U"ivan", 1}, {U"ivy", 1}, {U"jack", 1},
      {U"jackie", 1}, {U"jacky", 1}, {U"james", 1}, {U"jane", 1}, {U"jason", 1}, {U"jasmine", 1}, {U"jeff", 1},
      {U"jenny", 1}, {U"jennifer", 1}, {U"jerry", 1}, {U"jessica", 1}, {U"jessie", 1}, {U"jim", 1}, {U"jimmy", 1},
      {U"joan", 1}, {U"joanna", 1}, {U"joe", 1}, {U"john", 1}, {U"johnny", 1}, {U"jonathan", 1}, {U"joseph", 1},
      {U"joyce", 1}, {U"judy", 1}, {U"julia", 1}, {U"julie", 1}, {U"justin", 1}, {U"karen", 1}, {U"kate", 1},
      {U"katherine", 1}, {U"kathy", 1}, {U"kelly", 1}, {U"kelvin", 1}, {U"ken", 1}, {U"kenny", 1}, {U"kevin", 1},
      {U"kitty", 1}, {U"kris", 1}, {U"kyle", 1}, {U"larry", 1}, {U"laura", 1}, {U"leo", 1}, {U"leon", 1},
      {U"leslie", 1}, {U"lily", 1}, {U"linda", 1}, {U"lisa", 1}, {U"lucas", 1}, {U"lucy", 1}, {U"luna", 1},
      {U"mandy", 1}, {U"maggie", 1}, {U"maria", 1}, {U"martin", 1}, {U"mary", 1}, {U"max", 1}, {U"megan", 1},
      {U"melody", 1}, {U"michael", 1}, {U"michelle", 1}, {U"mike", 1}, {U"miranda", 1}, {U"molly", 1},
      {U"monica", 1}, {U"nancy", 1}, {U"natalie", 1}, {U"nathan", 1}, {U"nick", 1}, {U"nicole", 1}, {U"nina", 1},
      {U"oliver", 1}, {U"olivia", 1}, {U"oscar", 1}, {U"owen", 1}, {U"patrick", 1}, {U"paul", 1}, {U"peggy", 1},
      {U"peter", 1}, {U"phoebe", 1}, {U"rachel", 1}, {U"ray", 1}, {U"raymond", 1}, {U"rebecca", 1}, {U"richard", 1},
      {U"rita", 1}, {U"robert", 1}, {U"robin", 1}, {U"roger", 1}, {U"ronald", 1}, {U"rosa", 1}, {U"ruby", 1},
      {U"ryan", 1}, {U"sally", 1}, {U"sam", 1}, {U"samuel", 1}, {U"sandy", 1}, {U"sarah", 1}, {U"scott", 1},
      {U"sean", 1}, {U"sharon", 1}, {U"sherry", 1}, {U"shirley", 1}, {U"simon", 1}, {U"sophia", 1}, {U"sophie", 1},
      {U"stanley", 1}, {U"stella", 1}, {U"stephen", 1}, {U"steven", 1}, {U"steve", 1}, {U"susan", 1}, {U"sylvia", 1},
      {U"teresa", 1}, {U"terry", 1}, {U"thomas", 1}, {U"tiffany", 1}, {U"tim", 1}, {U"tina", 1}, {U"tom", 1},
      {U"tommy", 1}, {U"tony", 1}, {U"tracy", 1}, {U"vicky", 1}, {U"victor", 1}, {U"vincent", 1}, {U"vivian", 1},
      {U"wayne", 1}, {U"wendy", 1}, {U"william", 1}, {U"winnie", 1}, {U"yvonne", 1}, {U"zoe", 1}, {U"zack", 1},
  };
  // clang-format on
  return lex;
}

// Short English words that open a reply or a clause and may stand before a name ("ok 珊珊 你…").
const Lexicon& openers() {
  // Entries are lower case, so callers lower the word first. They also compare the hit's length
  // with the word's, because a word that merely begins with an opener must not count as one.
  static const Lexicon lex{{U"ok", 1},   {U"okay", 1}, {U"hi", 1},   {U"hello", 1},  {U"hey", 1},
                           {U"so", 1},   {U"yes", 1},  {U"yeah", 1}, {U"thanks", 1}, {U"sure", 1},
                           {U"well", 1}, {U"and", 1},  {U"then", 1}, {U"um", 1},     {U"uh", 1}};
  return lex;
}

bool single_surname(char32_t c) { return name_words::kSurnames.find(c) != std::u32string_view::npos; }

// Length of a Chinese surname at text[k] that ends a name: nothing Chinese follows it but 你/您.
std::size_t surname_ending_name(std::u32string_view text, std::size_t k) {
  // A position past the end is an ordinary "no surname", so callers may pass the index just after
  // a space without checking it.
  if (k >= text.size()) return 0;
  std::size_t len = 0;
  // Compound surnames are tried before single ones, so a two-character surname is measured whole
  // and its second half is not mistaken for text following the name.
  for (std::u32string_view compound : name_words::kCompoundSurnames) {
    if (starts_with_at(text, k, compound)) len = compound.size();
  }
  if (len == 0 && single_surname(text[k])) len = 1;
  if (len == 0) return 0;
  const std::size_t after = k + len;
  // In "Leo 周五前" 周 is a surname character at index 4, but 五 at index 5 is Han, so the result is 0
  // and the name stays Leo. 你 and 您 are let through because they address the person just named.
  const bool ends = after == text.size() || !is_han(text[after]) || text[after] == U'你' || text[after] == U'您';
  return ends ? len : 0;
}

}  // namespace

// Needs a capital followed by plain a-z letters, 2 to 12 characters in all, before the table is
// consulted. The shape test comes first because lowering the word for the lookup would erase the
// difference between "Ken" and "KEN".
bool english_given_name(std::u32string_view word) {
  if (word.size() < 2 || word.size() > 12 || !is_upper(word[0])) return false;
  std::u32string lower;
  lower.reserve(word.size());
  lower.push_back(to_lower(word[0]));
  for (std::size_t k = 1; k < word.size(); ++k) {
    if (word[k] < 'a' || word[k] > 'z') return false;  // "KEN", "McKinsey": not said as a nickname
    lower.push_back(word[k]);
  }
  return given_names().contains(lower);
}

// Tries three forms in order: Chinese prefix with Latin nickname, honorific with surname, Latin
// name with surname. Once the opening of one of the first two is recognised its answer is final,
// even when it is 0, and later forms are not tried.
std::size_t mixed_name_length(std::u32string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  const char32_t c = text[i];
  // "阿May", "阿K", "小A": a Chinese prefix of endearment with a Latin nickname.
  if ((c == U'阿' || c == U'小' || c == U'老') && i + 1 < text.size() && is_upper(text[i + 1])) {
    std::size_t j = i + 1;
    while (j < text.size() && is_latin(text[j])) ++j;
    // The nickname may have up to 8 letters and must not run on into another word character. The
    // length includes the prefix, so "阿May" gives 4.
    return j - i - 1 <= 8 && (j == text.size() || !is_word_char(text[j])) ? j - i : 0;
  }
  // The remaining forms begin with a capital at the start of a word; a capital inside a longer
  // word starts no name.
  if (!is_upper(c) || (i > 0 && is_word_char(text[i - 1]))) return 0;
  // "Dr 尹", "Miss 孔": with only a surname, the honorific stays part of how the person is named.
  if (const std::size_t h = english_honorific_length(text.substr(i)); h && text[i + h - 1] == ' ') {
    // The test above makes sure the honorific's length already covers its trailing space, so the
    // surname is looked for directly at i + h. For "Dr 尹" h is 3 and s is 1, giving 4.
    const std::size_t s = surname_ending_name(text, i + h);
    return s ? h + s : 0;
  }
  std::size_t j = i + 1;
  bool lower = false;
  // The flag turns true at the first letter after the initial that is not a capital, which is what
  // tells "Jenny" from "QA".
  for (; j < text.size() && is_latin(text[j]); ++j) lower = lower || !is_upper(text[j]);
  // A post in capitals before a name ("QA 郝宇", "PM 夏") is no given name.
  if (!lower || j + 1 >= text.size() || text[j] != ' ' || !plausible_latin_name(text.substr(i, j - i))) return 0;
  // Exactly one space may separate the parts. For "Jenny 谭" at i = 0, j stops at 5, the surname is
  // read at 6 and the result is 5 + 1 + 1 = 7. The Latin part needs only to be plausible, not
  // listed in given_names.
  const std::size_t s = surname_ending_name(text, j + 1);
  return s ? j + 1 + s - i : 0;
}

bool latin_post(std::u32string_view word) {
  return word.size() >= 2 && word.size() <= 4 && std::all_of(word.begin(), word.end(), is_upper);
}

// Only end bounds the reads after the name, so it must not exceed text.size(), and i must lie
// within the text.
bool given_name_before_chinese(std::u32string_view text, std::size_t i, std::size_t len, std::size_t end) {
  if (!english_given_name(text.substr(i, len))) return false;
  std::size_t p = i + len;
  while (p < end && text[p] == ' ') ++p;
  // One comma, Chinese or Latin, is allowed, with spaces on either side of it. In "Ken，结构" p moves
  // from 3 to 4 and finds 结, so the name is being spoken to.
  if (p < end && (text[p] == U'，' || text[p] == ',')) ++p;
  while (p < end && text[p] == ' ') ++p;
  return p < end && is_han(text[p]);
}

bool continues_latin_term(std::u32string_view text, std::size_t from, std::size_t i) {
  std::size_t k = i;
  // At most one space is stepped over, and nothing before from is looked at, so a word in an
  // earlier part cannot claim the Han word.
  if (k > from && text[k - 1] == ' ') --k;
  if (k == from || !(is_latin(text[k - 1]) || is_digit(text[k - 1]))) return false;
  std::size_t w = k;
  while (w > from && is_word_char(text[w - 1])) --w;
  std::u32string lower;
  for (std::size_t p = w; p < k; ++p) lower.push_back(to_lower(text[p]));
  // An opener must cover the whole word to break the link: "ok 珊珊" matches 2 of 2 characters and
  // gives false, while "SEO 标签" matches no opener and gives true.
  return openers().match_at(lower, 0).length != lower.size();
}

std::size_t verb_before_once_from(std::u32string_view lower, std::size_t i) {
  static const CharSet kOneCharacterVerbs{
      U"对过续调查改修补清填跑测盯催问找约订跟备导换装删加拉排录签审核算试理刷配回"};
  if (i >= lower.size()) return 0;
  // Takes the position just after the verb, allows one space, and measures from i to the end of 一下
  // or 一遍. For "sync 一下" p is 4, moves to 5, and the length is 5 + 2 = 7.
  const auto once_at = [&](std::size_t p) {
    if (p < lower.size() && lower[p] == ' ') ++p;
    return starts_with_at(lower, p, U"一下") || starts_with_at(lower, p, U"一遍") ? p + 2 - i : 0;
  };
  // "我先 report 一下" reports; "过一下" goes over an agenda ("我们过一下这周的项目"): neither is work to do.
  static const Lexicon kTalk{{U"report", 1}, {U"recap", 1}, {U"intro", 1}, {U"brief", 1}};
  if (is_latin(lower[i])) {
    if (i > 0 && is_word_char(lower[i - 1])) return 0;
    std::size_t p = i;
    while (p < lower.size() && is_latin(lower[p])) ++p;
    // The verb must be a whole run of 2 to 15 letters, so a lone letter before 一下 is not taken for
    // one.
    return p - i >= 2 && p - i <= 15 && !kTalk.match_at(lower, i) ? once_at(p) : 0;
  }
  // Asked of most Han characters of a unit: the cheap test first.
  if (i + 1 >= lower.size() || (lower[i + 1] != U'一' && lower[i + 1] != ' ')) return 0;
  if (!kOneCharacterVerbs.contains(lower[i])) return 0;
  const std::size_t len = once_at(i + 1);
  // The last matched character tells the two endings apart: "过一遍" keeps its length of 3, while
  // "过一下" ends in 下 and is dropped.
  return len && !(lower[i] == U'过' && lower[i + len - 1] == U'下') ? len : 0;
}

// The returned length counts from the label's start and includes the separators: "优先级 high" is 3 +
// 1 + 4 = 8. A middle value is still a hit with tag 0, so callers must test the hit itself and not
// its tag.
LexHit priority_value_after(std::u32string_view lower, std::size_t i, std::size_t end, LexHit label) {
  // clang-format off
  static const Lexicon kValues{
      {U"high", words::kHigh}, {U"highest", words::kHigh}, {U"urgent", words::kHigh}, {U"p0", words::kHigh},
      {U"高", words::kHigh}, {U"最高", words::kHigh}, {U"紧急", words::kHigh},
      {U"low", words::kLow}, {U"lowest", words::kLow}, {U"p3", words::kLow}, {U"低", words::kLow},
      {U"medium", 0}, {U"normal", 0}, {U"p2", 0}, {U"中", 0}, {U"一般", 0}, {U"普通", 0},
  };
  // clang-format on
  std::size_t p = i + label.length;
  // Any run of these separators is skipped, including none at all, so "优先级是高" and "priority: high"
  // reach their value the same way.
  while (p < end && (lower[p] == ' ' || lower[p] == ':' || lower[p] == U'：' || lower[p] == U'是' || lower[p] == '=')) {
    ++p;
  }
  const LexHit value = p < end ? kValues.match_at(lower, p) : LexHit{};
  // "优先级高" is said in the words' own list; a value in the other script or after a mark is read here.
  if (!value || p + value.length > end) return {};
  // In "优先级中等偏下" 中 matches at index 3, but 等 follows it directly, so the character belongs to a
  // longer phrase and is no value by itself.
  if (is_han(lower[p]) && p + value.length < end && is_han(lower[p + value.length])) return {};  // "优先级中等偏下"
  return LexHit{p + value.length - i, value.tag};
}

std::size_t end_of_day_after(std::u32string_view lower, std::size_t i, std::size_t end) {
  static const Lexicon kEndOfDay{{U"eod", 1}, {U"cob", 1}, {U"end of day", 1}, {U"end of the day", 1}};
  std::size_t p = i;
  while (p < end && lower[p] == ' ') ++p;
  const LexHit h = kEndOfDay.match_at(lower, p);
  // A match may read beyond end, so it counts only if it finishes inside the range. The length
  // includes the skipped spaces: from just after 周五 in "周五 EOD 前" it is 1 + 3 = 4.
  return h && p + h.length <= end ? p + h.length - i : 0;
}

// Returns the position of 我, not a length. Since 0 means none, a 我 at index 0 could not be
// reported; the text is expected to follow a mention. Positions index both strings, so lower must
// match text character for character.
std::size_t speaker_acts_after(std::u32string_view text, std::u32string_view lower, std::size_t from, std::size_t end) {
  static constexpr std::u32string_view kBeforeObject = U"给发找跟让对问帮替向和叫交";
  // "我让小蔡看一下" hands the work on; "我私发你" still speaks to someone.
  static constexpr std::u32string_view kNotActing = U"们的觉认感想猜是也被说让请叫派找";
  end = std::min(end, text.size());
  // 你 or 您 anywhere in the range settles it, even after 我, so this runs over the whole range
  // before the scan starts.
  if (text.substr(from, end - from).find_first_of(U"你您") != std::u32string_view::npos) return 0;
  for (std::size_t p = from; p < end; ++p) {
    const char32_t c = text[p];
    // Cues are tested before 我 at each position, so a verb or request found first means the work
    // was already given to the person mentioned.
    if (const LexHit v = words::action_cues().match_at(lower, p);
        v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb || v.tag == words::kRequest)) {
      return 0;
    }
    // A 我 at the end of the range or before something other than Han is passed over and the scan
    // goes on, so the closing 我 of "周五前发我" is never taken as a subject.
    if (c != U'我' || p + 1 >= end || !is_han(text[p + 1])) continue;
    if (p > from && kBeforeObject.find(text[p - 1]) != std::u32string_view::npos) return 0;
    // The first 我 that has a Han character after it and is not an object decides the answer. 我们,
    // 我的 and 我觉得 give 0; "我周五前补齐" gives the position of 我.
    return kNotActing.find(text[p + 1]) == std::u32string_view::npos ? p : 0;
  }
  return 0;
}

bool pause_after_latin(std::u32string_view lower, std::size_t from, std::size_t i) {
  std::size_t w = i;
  while (w > from && is_word_char(lower[w - 1])) --w;
  // With no word before the space, a word that starts with something other than a Latin letter, or
  // a complete opener such as "ok", the space stays a pause whatever follows.
  if (w == i || !is_latin(lower[w]) || openers().match_at(lower, w).length == i - w) return true;
  std::size_t next = i;
  while (next < lower.size() && lower[next] == ' ') ++next;
  // "booth 的话…", "release notes 我今天写好": the English words are the matter the Chinese words go on with.
  return next >= lower.size() || (lower[next] != U'的' && lower[next] != U'我');
}

std::size_t name_before_post_length(std::u32string_view label) {
  const std::size_t dash = label.find_first_of(U"-－·");
  // The first dash or middle dot splits the label. The name needs at least 2 characters and the
  // post 2 to 4, so dash is also the length of the name.
  if (dash == std::u32string_view::npos || dash < 2 || label.size() - dash - 1 < 2 || label.size() - dash - 1 > 4) {
    return 0;
  }
  const std::u32string_view name = label.substr(0, dash);
  const std::u32string_view post = label.substr(dash + 1);
  // The post must be Han and must not look like a person, which turns away "IT-阿斌". "客房-Kiko"
  // fails because the part after the dash is Latin.
  if (!std::all_of(post.begin(), post.end(), is_han) || plausible_han_name(post) || post[0] == U'阿' ||
      post[0] == U'小' || post[0] == U'老') {
    return 0;
  }
  // A lower-case letter is required so that a department or post in capitals is not returned as a
  // name.
  const bool latin = is_upper(name[0]) &&
                     std::any_of(name.begin(), name.end(), [](char32_t c) { return c >= 'a' && c <= 'z'; }) &&
                     plausible_latin_name(name);
  // A mixed-script name has to fill everything before the dash: for "阿Fay-礼宾" both lengths are 4,
  // and 4 is returned.
  return latin || mixed_name_length(name, 0) == name.size() ? dash : 0;
}

// Looks for a listed phrase at lower[i] alone and measures just that phrase: "方便的话 Ansel" gives 4,
// leaving the space and the name to the caller.
std::size_t low_key_condition_length(std::u32string_view lower, std::size_t i) {
  // clang-format off
  static const Lexicon kConditions{
      {U"有空的话", 1}, {U"有时间的话", 1}, {U"有空的时候", 1}, {U"有时间的时候", 1}, {U"方便的话", 1},
      {U"如果有空的话", 1}, {U"如果有时间的话", 1}, {U"如果有空", 1}, {U"如果有时间", 1}, {U"有空", 1}, {U"有时间", 1},
  };
  // clang-format on
  return kConditions.match_at(lower, i).length;
}

}  // namespace tessaly::analysis
